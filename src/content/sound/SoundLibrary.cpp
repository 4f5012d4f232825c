// Every sound clip of the game, made once at start-up and looked up by name.
#include "content/sound/SoundLibrary.h"

#include "content/sound/MusicLoop.h"
#include "content/sound/SoundEffects.h"
#include "content/sound/SpokenCalls.h"

#include "engine/base/Work.h"

#include <future>
#include <memory>
#include <stdexcept>

namespace content {

// Renders the clips once, in the constructor, and afterwards only hands out shared pointers to
// them. Each effect and spoken call goes through Add, which files it under its own name, and the
// step and call arrays then share those same map entries. The music is rendered as separate work
// and joins the map last, so it also comes last in the name list.
std::string SoundLibrary::ComboStepName(int32_t steps) { return "Combo/" + std::to_string(steps); }
std::string SoundLibrary::ComboCallName(int32_t steps) { return "ComboCall/" + std::to_string(steps); }

engine::AudioClipPtr SoundLibrary::MakeMusic() {
    return std::make_shared<const engine::AudioClip>(engine::AudioClip::To16Bit(MusicLoop::Make()));
}

SoundLibrary::SoundLibrary(Music music) {
    // The music is by far the longest to render, so it runs on its own thread meanwhile.
    std::future<engine::AudioClipPtr> musicClip;
    if (music == Music::Included) {
        musicClip = engine::StartWork([] { return MakeMusic(); });
    }
    Add(SoundEffects::MakeMove());
    Add(SoundEffects::MakeFall());
    Add(SoundEffects::MakeRainbowCombo());
    for (int32_t step = 0; step < SoundEffects::ComboStepCount; ++step) {
        Add(SoundEffects::MakeComboStep(step));
        // The chimes are made from step 0 but named from 1, so step 0 is looked up as "Combo/1".
        // The name set by MakeComboStep must match ComboStepName, or at() throws.
        _comboSteps.push_back(_clips.at(ComboStepName(step + 1)));
    }
    for (int32_t index = 0; index < SpokenCalls::Count; ++index) {
        Add(SpokenCalls::Make(index));
        _comboCalls.push_back(_clips.at(ComboCallName(index + 2)));
    }
    Add(SoundEffects::MakeButtonClick());
    Add(SoundEffects::MakeLevelUp());
    Add(SoundEffects::MakeNewBest());
    Add(SoundEffects::MakeScoreTick());
    Add(SoundEffects::MakeContinueOffer());
    Add(SoundEffects::MakeGameOver());
    if (musicClip.valid()) {
        // get() waits until the music is rendered, and rethrows here if rendering failed.
        engine::AudioClipPtr made = musicClip.get();
        _names.push_back(made->name);
        _clips.emplace(made->name, std::move(made));
    }
}

void SoundLibrary::Add(engine::AudioClip clip) {
    // The name is copied first because the clip is moved from below. Names must be unique: emplace
    // keeps the first clip, while _names would list the name twice.
    std::string name = clip.name;
    _names.push_back(name);
    _clips.emplace(std::move(name),
                   std::make_shared<const engine::AudioClip>(engine::AudioClip::To16Bit(std::move(clip))));
}

engine::AudioClipPtr SoundLibrary::Find(std::string_view name) const {
    const auto found = _clips.find(name);
    return found == _clips.end() ? nullptr : found->second;
}

engine::AudioClipPtr SoundLibrary::Get(std::string_view name) const {
    engine::AudioClipPtr clip = Find(name);
    if (!clip) {
        throw std::out_of_range("no sound clip named " + std::string(name));
    }
    return clip;
}

} // namespace content
