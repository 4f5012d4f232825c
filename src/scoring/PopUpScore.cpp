/*
 * Flashes the points of a wave on a label whose scale alone decides whether it is seen. Start
 * hides it, and each OnGetScoreUpdate sets text and colour, restarts the growth and leaves the
 * hiding to the tween's completion.
 */
#include "scoring/PopUpScore.h"

#include "scoring/UIDefinition.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

#include <algorithm>
#include <string>

namespace UI {

namespace {

constexpr engine::Vector3 Hidden{0.0f, 0.0f, 0.0f};
constexpr engine::Vector3 FullSize{1.0f, 1.0f, 1.0f};

} // namespace

void PopUpScore::Start() { GetTransform().SetLocalScale(Hidden); }

void PopUpScore::OnGetScoreUpdate(int64_t addedScore, int32_t combosCount) {
    engine::Text* label = PopUpScoreText();
    if (label == nullptr) {
        return;
    }
    label->text = std::to_string(addedScore);
    if (!_popUpScoreTextColors.empty()) {
        // The turn loop limits the wave to 1..6; the index is held in range all the same.
        const auto last = static_cast<int32_t>(_popUpScoreTextColors.size()) - 1;
        // With six colours last is 5: wave 1 takes entry 0, wave 8 is held to 5, and a count of 0
        // gives -1 and is raised to 0.
        label->color = _popUpScoreTextColors[static_cast<size_t>(std::clamp(combosCount - 1, 0, last))];
    }
    engine::SceneObject& object = *label->GetSceneObject();
    object.GetTransform().SetLocalScale(popUpScoreTextLocalScale);
    // One object serves every wave, so the earlier tween must end first; otherwise two would drive
    // the same scale and the older one's completion could hide the new number early.
    engine::Tween::Kill(&object);
    const engine::Handle<engine::SceneObject> shown = &object;
    engine::Tween::ScaleTo(object, FullSize, UIDefinition::TimeShowingPopUpScoreText)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([shown] {
            if (engine::SceneObject* number = shown.Get()) {
                number->GetTransform().SetLocalScale(Hidden);
            }
        });
}

engine::Text* PopUpScore::PopUpScoreText() {
    if (!_popUpScoreText) {
        _popUpScoreText = GetComponent<engine::Text>();
    }
    return _popUpScoreText.Get();
}

} // namespace UI
