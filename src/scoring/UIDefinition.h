// Display timings of the score and level pieces: count-ups, the bar fill and the pop-up growth.
#pragma once

namespace UI {

class UIDefinition {
public:
    UIDefinition() = delete;

    // Fraction of the way a number count-up covers per second: 1 / 1.2 s, about 0.83 s a count-up.
    static constexpr float TextTransformingSpeed = 1.2f;
    // The same for the level bar's fill.
    static constexpr float ImageFillingSpeed = 1.2f;
    // Seconds the pop-up number takes to grow to full size.
    static constexpr float TimeShowingPopUpScoreText = 0.7f;
    // Seconds a combo badge takes to grow to full size.
    static constexpr float TimeShowingPopUpComboEffect = 0.6f;
};

} // namespace UI
