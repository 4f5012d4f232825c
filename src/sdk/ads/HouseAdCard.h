// The timing of a full-screen house advertisement: the close button's wait, the video's progress.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/UIImage.h"

#include <functional>

namespace sdk::ads {

// Runs on the unscaled clock, so a game that stops its own time does not stop the advertisement.
class HouseAdCard : public engine::Behaviour<HouseAdCard> {
public:
    // Shown once the card has been up this long (an interstitial's close button).
    engine::Handle<engine::SceneObject> delayedButton;
    float delayedButtonSeconds = 0.0f;
    // Filled from 0 to 1 over videoSeconds (a rewarded video's progress), then onFinished.
    engine::Handle<engine::UIImage> progressBar;
    float videoSeconds = 0.0f;
    std::function<void()> onFinished;

    [[nodiscard]] float GetElapsedSeconds() const { return _elapsed; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Play();

    double _shownAt = 0.0;
    float _elapsed = 0.0f;
};

} // namespace sdk::ads
