// The pop-up number: the points just won, grown from small in the colour of the wave, then hidden.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Text.h"

#include <cstdint>
#include <vector>

namespace UI {

// Sits on the object of its text label (engine::Text), which it finds itself; the object's
// scale shows and hides it. Called only by ScoreManager.
class PopUpScore final : public engine::Behaviour<PopUpScore> {
public:
    // The scale from which the number grows.
    static constexpr engine::Vector3 popUpScoreTextLocalScale{0.2f, 0.2f, 1.0f};

    // Scene data: entry combosCount - 1 colours the number, so six entries cover waves 1 to 6.
    // A wave past the last entry takes the last; with no entries the label keeps its colour.
    void SetPopUpScoreTextColors(std::vector<engine::Color> colors) {
        _popUpScoreTextColors = std::move(colors);
    }
    [[nodiscard]] const std::vector<engine::Color>& GetPopUpScoreTextColors() const {
        return _popUpScoreTextColors;
    }

    // Shows addedScore in the wave's colour and grows it from 0.2 to full size over
    // TimeShowingPopUpScoreText (0.7 s, ease-out-back), then hides it (scale 0). A number still
    // growing from an earlier wave stops where it is and this one starts over from 0.2.
    void OnGetScoreUpdate(int64_t addedScore, int32_t combosCount);

protected:
    // Hidden (scale 0) when the scene starts.
    void Start() override;

private:
    engine::Text* PopUpScoreText();

    engine::Handle<engine::Text> _popUpScoreText;
    std::vector<engine::Color> _popUpScoreTextColors;
};

} // namespace UI
