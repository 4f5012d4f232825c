// Every sound clip of the game, made once at start-up and looked up by name: the effects, the
// combo steps, the spoken combo calls and the background music loop.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class SoundLibrary {
public:
    // The clip names, by the use the sound manager has for them.
    static constexpr std::string_view BackgroundMusic = "BackgroundMusic"; // loops, 38.4 s
    static constexpr std::string_view Move = "Move";
    static constexpr std::string_view Fall = "Fall";
    static constexpr std::string_view RainbowCombo = "RainbowCombo";
    static constexpr std::string_view ButtonClick = "ButtonClick";
    static constexpr std::string_view LevelUp = "LevelUp";
    static constexpr std::string_view NewBest = "NewBest";
    static constexpr std::string_view ScoreTick = "ScoreTick";
    static constexpr std::string_view ContinueOffer = "ContinueOffer";
    static constexpr std::string_view GameOver = "GameOver";
    // "Combo/1" to "Combo/6" and "ComboCall/2" to "ComboCall/6" by steps of the chain.
    [[nodiscard]] static std::string ComboStepName(int32_t steps);
    [[nodiscard]] static std::string ComboCallName(int32_t steps);

    // Whether the library holds the music: the game makes it later, after its first frame and only
    // where a sound device plays it (BackgroundMusicLoader); self-play, which nothing hears, never.
    // The library without it is made in a third of the time.
    enum class Music { Included, Later };

    explicit SoundLibrary(Music music = Music::Included);

    // The music loop as the library holds it. Every clip is held in 16-bit form, at half the
    // memory of floats.
    [[nodiscard]] static engine::AudioClipPtr MakeMusic();

    // The clip of that name, or null if there is none (the music, when it comes later).
    [[nodiscard]] engine::AudioClipPtr Find(std::string_view name) const;
    // The clip of that name; throws std::out_of_range naming it if there is none.
    [[nodiscard]] engine::AudioClipPtr Get(std::string_view name) const;
    // Every name, in the order the clips were made.
    [[nodiscard]] const std::vector<std::string>& Names() const { return _names; }
    // The six combo-step chimes, first step first (the sound manager's combo clip array).
    [[nodiscard]] const std::vector<engine::AudioClipPtr>& ComboSteps() const { return _comboSteps; }
    // The five spoken calls for chains of 2 to 6 steps (the sound manager's spoken clip array).
    [[nodiscard]] const std::vector<engine::AudioClipPtr>& ComboCalls() const { return _comboCalls; }

private:
    void Add(engine::AudioClip clip);

    std::map<std::string, engine::AudioClipPtr, std::less<>> _clips;
    std::vector<std::string> _names;
    std::vector<engine::AudioClipPtr> _comboSteps;
    std::vector<engine::AudioClipPtr> _comboCalls;
};

} // namespace content
