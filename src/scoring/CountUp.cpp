#include "scoring/CountUp.h"

#include "scoring/ScoreRules.h"
#include "scoring/UIDefinition.h"

#include "engine/Time.h"

#include <algorithm>
#include <utility>

namespace UI {

void CountUp::Text(engine::Component& owner, engine::Text& label, int64_t oldValue, int64_t newValue,
                   std::string suffix) {
    owner.StartRoutine(
        TransformText(&label, oldValue, newValue, std::move(suffix), UIDefinition::TextTransformingSpeed));
}

void CountUp::Fill(engine::Component& owner, engine::UIImage& bar, float oldValue, float newValue) {
    owner.StartRoutine(TransformSlider(&bar, oldValue, newValue, UIDefinition::ImageFillingSpeed));
}

// Until the interpolation routines of the board presentation are in, these two follow the same
// loop: grow the progress by frame time x speed while it is at most 1, apply the value, wait a
// frame; the first step past 1 applies the final value, waits one more frame and ends.
engine::Routine CountUp::TransformText(engine::Handle<engine::Text> label, int64_t oldValue, int64_t newValue,
                                       std::string suffix, float speed) {
    float progress = 0.0f;
    while (progress <= 1.0f) {
        progress += engine::Time::deltaTime() * speed;
        const float at = std::min(progress, 1.0f);
        const float from = static_cast<float>(oldValue);
        const float value = from + (static_cast<float>(newValue) - from) * at;
        if (engine::Text* text = label.Get()) {
            text->text = std::to_string(ScoreRules::TruncateToInt32(value)) + suffix;
        }
        co_await engine::NextFrame{};
    }
    if (engine::Text* text = label.Get()) {
        text->text = std::to_string(newValue) + suffix;
    }
    co_await engine::NextFrame{};
}

engine::Routine CountUp::TransformSlider(engine::Handle<engine::UIImage> bar, float oldValue, float newValue,
                                         float speed) {
    float progress = 0.0f;
    while (progress <= 1.0f) {
        progress += engine::Time::deltaTime() * speed;
        const float at = std::min(progress, 1.0f);
        if (engine::UIImage* image = bar.Get()) {
            image->SetFillAmount(oldValue + (newValue - oldValue) * at);
        }
        co_await engine::NextFrame{};
    }
    if (engine::UIImage* image = bar.Get()) {
        image->SetFillAmount(newValue);
    }
    co_await engine::NextFrame{};
}

} // namespace UI
