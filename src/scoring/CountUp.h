// Starts the count-ups of the score and level labels and the fill of the level bar, each as a
// timed routine of the calling component, so it ends with that component.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/UIImage.h"

#include <cstdint>
#include <string>

namespace UI {

// Every score and level piece counts through here, so the whole subsystem shares one pace
// (the speeds of UIDefinition) and one place that starts the interpolation routines.
class CountUp {
public:
    CountUp() = delete;

    // Counts the label from oldValue to newValue at TextTransformingSpeed, each step the
    // truncated single-precision interpolation, ending on newValue exactly; suffix follows.
    static void Text(engine::Component& owner, engine::Text& label, int64_t oldValue, int64_t newValue,
                     std::string suffix);
    // Fills the bar from oldValue to newValue at ImageFillingSpeed, ending on newValue exactly.
    static void Fill(engine::Component& owner, engine::UIImage& bar, float oldValue, float newValue);

private:
    static engine::Routine TransformText(engine::Handle<engine::Text> label, int64_t oldValue,
                                         int64_t newValue, std::string suffix, float speed);
    static engine::Routine TransformSlider(engine::Handle<engine::UIImage> bar, float oldValue,
                                           float newValue, float speed);
};

} // namespace UI
