// The game's sound effects, synthesized: every clip a sound designer would have delivered
// for moves, falls, combos, buttons, the level, the best score, the continue offer and game over.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace content {

class SoundEffects {
public:
    static constexpr int32_t ComboStepCount = 6;

    [[nodiscard]] static engine::AudioClip MakeMove();         // a short soft swish, ~0.1 s
    [[nodiscard]] static engine::AudioClip MakeFall();         // a low thud, ~0.3 s
    [[nodiscard]] static engine::AudioClip MakeRainbowCombo(); // a sparkling run up and a chord, ~1.2 s
    // A chime for combo step 0 to 5 of a chain, each higher than the one before, ~0.7 s.
    [[nodiscard]] static engine::AudioClip MakeComboStep(int32_t step);
    [[nodiscard]] static engine::AudioClip MakeButtonClick(); // a crisp click, ~0.07 s
    [[nodiscard]] static engine::AudioClip MakeLevelUp();     // a rising arpeggio, ~1.2 s
    [[nodiscard]] static engine::AudioClip MakeNewBest();     // a little fanfare, ~1.6 s
    // A tiny blip, shorter than the 0.1 s between two ticks of a score count-up.
    [[nodiscard]] static engine::AudioClip MakeScoreTick();
    [[nodiscard]] static engine::AudioClip MakeContinueOffer(); // a hopeful two-note question, ~0.9 s
    [[nodiscard]] static engine::AudioClip MakeGameOver();      // a falling, fading line, ~1.8 s
};

} // namespace content
