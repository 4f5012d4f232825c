// The game's sound effects, synthesized from notes and noise.
#include "content/sound/SoundEffects.h"

#include "content/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace content {

using synth::NoiseBurst;
using synth::Note;
using synth::NoteFrequency;
using synth::Samples;

namespace {

// Semitones from A4 of the notes used below.
constexpr float G4 = -2.0f;
constexpr float C5 = 3.0f;
constexpr float E5 = 7.0f;
constexpr float G5 = 10.0f;
constexpr float C6 = 15.0f;
constexpr float E6 = 19.0f;
constexpr float G6 = 22.0f;

// A struck bell: slightly inharmonic partials that ring out.
Note Bell(float semitones, float gain, float decay) {
    Note note;
    note.frequency = NoteFrequency(semitones);
    note.duration = decay * 3.0f;
    note.attack = 0.002f;
    note.decay = decay;
    note.release = decay;
    note.gain = gain;
    note.partialRatios = {1.0f, 2.0f, 2.76f, 4.07f, 5.4f, 6.8f};
    note.partialLevels = {1.0f, 0.45f, 0.22f, 0.12f, 0.05f, 0.03f};
    return note;
}

// A soft reed: odd partials like a rounded square wave.
Note Reed(float semitones, float gain, float duration) {
    Note note;
    note.frequency = NoteFrequency(semitones);
    note.duration = duration;
    note.attack = 0.012f;
    note.decay = 0.3f;
    note.sustain = 0.55f;
    note.release = 0.06f;
    note.gain = gain;
    note.partialLevels = {1.0f, 0.0f, 0.28f, 0.0f, 0.12f, 0.0f};
    return note;
}

// A warm brass-like tone for fanfares.
Note Horn(float semitones, float gain, float duration) {
    Note note;
    note.frequency = NoteFrequency(semitones);
    note.duration = duration;
    note.attack = 0.025f;
    note.decay = 0.4f;
    note.sustain = 0.6f;
    note.release = 0.12f;
    note.gain = gain;
    note.partialLevels = {1.0f, 0.6f, 0.38f, 0.22f, 0.12f, 0.06f};
    return note;
}

engine::AudioClip Finish(std::string name, std::vector<float> samples, float peak) {
    synth::Normalize(samples, peak);
    // The clip ends where its sound has died away, so a source is not held for silence.
    const auto audible =
        std::find_if(samples.rbegin(), samples.rend(), [](float s) { return std::fabs(s) > 0.002f; });
    const auto keep = std::min(samples.size(), static_cast<size_t>(samples.rend() - audible) + 220);
    samples.resize(std::max<size_t>(keep, 1));
    synth::FadeEnds(samples, 0.002f, 0.01f);
    return engine::AudioClip{std::move(name), std::move(samples)};
}

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(Samples(seconds)), 0.0f);
}

} // namespace

engine::AudioClip SoundEffects::MakeMove() {
    std::vector<float> samples = Silence(0.1f);
    Note blip;
    blip.frequency = 720.0f;
    blip.glide = -2.0f;
    blip.duration = 0.03f;
    blip.attack = 0.002f;
    blip.decay = 0.02f;
    blip.release = 0.01f;
    blip.gain = 0.5f;
    blip.partialLevels = {1.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f};
    synth::AddNote(samples, 0, blip);
    synth::AddNoise(samples, 0,
                    {.duration = 0.08f,
                     .attack = 0.01f,
                     .decay = 0.018f,
                     .gain = 0.6f,
                     .lowCut = 1200.0f,
                     .highCut = 6000.0f,
                     .seed = 3});
    return Finish("Move", std::move(samples), 0.7f);
}

engine::AudioClip SoundEffects::MakeFall() {
    std::vector<float> samples = Silence(0.3f);
    Note thud;
    thud.frequency = 150.0f;
    thud.glide = -2.2f;
    thud.duration = 0.1f;
    thud.attack = 0.002f;
    thud.decay = 0.07f;
    thud.release = 0.04f;
    thud.gain = 0.8f;
    thud.partialLevels = {1.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f};
    synth::AddNote(samples, 0, thud);
    synth::AddNoise(samples, 0,
                    {.duration = 0.12f,
                     .attack = 0.001f,
                     .decay = 0.035f,
                     .gain = 0.7f,
                     .lowCut = 60.0f,
                     .highCut = 900.0f,
                     .seed = 5});
    return Finish("Fall", std::move(samples), 0.8f);
}

engine::AudioClip SoundEffects::MakeRainbowCombo() {
    std::vector<float> samples = Silence(1.25f);
    constexpr std::array<float, 7> Run = {C5, E5, G5, C6, E6, G6, C6 + 12.0f};
    for (size_t i = 0; i < Run.size(); ++i) {
        synth::AddNote(samples, Samples(0.045f * static_cast<float>(i)), Bell(Run[i], 0.35f, 0.22f));
    }
    for (const float semitones : {C5, E5, G5, C6}) {
        Note chord = Horn(semitones, 0.18f, 0.5f);
        chord.vibratoDepth = 0.08f;
        chord.release = 0.25f;
        synth::AddNote(samples, Samples(0.32f), chord);
    }
    synth::AddNoise(samples, 0,
                    {.duration = 1.1f,
                     .attack = 0.35f,
                     .decay = 0.35f,
                     .gain = 0.25f,
                     .lowCut = 5000.0f,
                     .highCut = 14000.0f,
                     .seed = 11});
    return Finish("RainbowCombo", std::move(samples), 0.85f);
}

engine::AudioClip SoundEffects::MakeComboStep(int32_t step) {
    // C5 D5 E5 G5 A5 C6: a major pentatonic climb, one note per step of a chain.
    constexpr std::array<float, ComboStepCount> Steps = {3.0f, 5.0f, 7.0f, 10.0f, 12.0f, 15.0f};
    const float semitones = Steps[static_cast<size_t>(std::clamp(step, 0, ComboStepCount - 1))];
    std::vector<float> samples = Silence(0.7f);
    synth::AddNote(samples, 0, Bell(semitones, 0.5f, 0.16f));
    synth::AddNote(samples, Samples(0.035f), Bell(semitones + 12.0f, 0.22f, 0.12f));
    synth::AddNote(samples, Samples(0.07f), Bell(semitones + 19.0f, 0.1f, 0.1f));
    synth::AddNoise(samples, 0,
                    {.duration = 0.3f,
                     .attack = 0.002f,
                     .decay = 0.06f,
                     .gain = 0.15f,
                     .lowCut = 4000.0f,
                     .highCut = 12000.0f,
                     .seed = 20u + static_cast<uint32_t>(step)});
    return Finish("Combo/" + std::to_string(step + 1), std::move(samples), 0.8f);
}

engine::AudioClip SoundEffects::MakeButtonClick() {
    std::vector<float> samples = Silence(0.07f);
    Note click;
    click.frequency = 1500.0f;
    click.duration = 0.01f;
    click.attack = 0.0005f;
    click.decay = 0.01f;
    click.release = 0.008f;
    click.gain = 0.5f;
    click.partialRatios = {1.0f, 2.3f, 3.0f, 4.0f, 5.0f, 6.0f};
    click.partialLevels = {1.0f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f};
    synth::AddNote(samples, 0, click);
    synth::AddNoise(samples, 0,
                    {.duration = 0.02f,
                     .attack = 0.0005f,
                     .decay = 0.004f,
                     .gain = 0.5f,
                     .lowCut = 2000.0f,
                     .highCut = 9000.0f,
                     .seed = 7});
    return Finish("ButtonClick", std::move(samples), 0.6f);
}

engine::AudioClip SoundEffects::MakeLevelUp() {
    std::vector<float> samples = Silence(1.2f);
    constexpr std::array<float, 4> Run = {C5, E5, G5, C6};
    for (size_t i = 0; i < Run.size(); ++i) {
        Note note = Reed(Run[i], 0.3f, 0.12f);
        note.sustain = 0.2f;
        note.decay = 0.15f;
        synth::AddNote(samples, Samples(0.09f * static_cast<float>(i)), note);
    }
    for (const float semitones : {C6, E6, G6}) {
        Note chord = Reed(semitones, 0.18f, 0.45f);
        chord.vibratoDepth = 0.15f;
        chord.vibratoRate = 6.0f;
        chord.release = 0.2f;
        synth::AddNote(samples, Samples(0.36f), chord);
    }
    synth::AddNote(samples, Samples(0.36f), Bell(C6 + 12.0f, 0.15f, 0.25f));
    return Finish("LevelUp", std::move(samples), 0.85f);
}

engine::AudioClip SoundEffects::MakeNewBest() {
    std::vector<float> samples = Silence(1.6f);
    constexpr std::array<float, 3> Pickup = {G4, C5, E5};
    for (size_t i = 0; i < Pickup.size(); ++i) {
        synth::AddNote(samples, Samples(0.11f * static_cast<float>(i)), Horn(Pickup[i], 0.3f, 0.09f));
    }
    Note top = Horn(G5, 0.34f, 0.7f);
    top.vibratoDepth = 0.2f;
    top.vibratoRate = 5.5f;
    top.release = 0.3f;
    synth::AddNote(samples, Samples(0.33f), top);
    for (const float semitones : {-9.0f, -5.0f, -2.0f}) { // C4 E4 G4 under it
        Note pad = Horn(semitones, 0.14f, 0.75f);
        pad.release = 0.3f;
        synth::AddNote(samples, Samples(0.33f), pad);
    }
    constexpr std::array<float, 4> Sparkles = {G6, E6, C6 + 12.0f, G6};
    for (size_t i = 0; i < Sparkles.size(); ++i) {
        synth::AddNote(samples, Samples(0.45f + 0.12f * static_cast<float>(i)),
                       Bell(Sparkles[i], 0.1f, 0.15f));
    }
    return Finish("NewBest", std::move(samples), 0.85f);
}

engine::AudioClip SoundEffects::MakeScoreTick() {
    std::vector<float> samples = Silence(0.06f);
    Note tick;
    tick.frequency = 1760.0f;
    tick.duration = 0.012f;
    tick.attack = 0.001f;
    tick.decay = 0.012f;
    tick.release = 0.008f;
    tick.gain = 0.5f;
    tick.partialLevels = {1.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f};
    synth::AddNote(samples, 0, tick);
    return Finish("ScoreTick", std::move(samples), 0.5f);
}

engine::AudioClip SoundEffects::MakeContinueOffer() {
    std::vector<float> samples = Silence(0.9f);
    Note first = Bell(E5, 0.4f, 0.2f);
    Note second = Bell(C6 - 3.0f, 0.45f, 0.3f); // A5: up a fourth, like a question
    synth::AddNote(samples, 0, first);
    synth::AddNote(samples, Samples(0.18f), second);
    Note swell;
    swell.frequency = NoteFrequency(E5 - 12.0f);
    swell.glide = 0.6f;
    swell.duration = 0.45f;
    swell.attack = 0.25f;
    swell.decay = 1.0f;
    swell.sustain = 1.0f;
    swell.release = 0.12f;
    swell.gain = 0.12f;
    swell.partialLevels = {1.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f};
    synth::AddNote(samples, 0, swell);
    return Finish("ContinueOffer", std::move(samples), 0.8f);
}

engine::AudioClip SoundEffects::MakeGameOver() {
    std::vector<float> samples = Silence(1.8f);
    constexpr std::array<float, 3> Line = {G4, G4 - 3.0f, G4 - 7.0f}; // G4 E4 C4
    for (size_t i = 0; i < Line.size(); ++i) {
        synth::AddNote(samples, Samples(0.26f * static_cast<float>(i)), Reed(Line[i], 0.35f, 0.2f));
    }
    Note last = Reed(G4 - 10.0f, 0.4f, 0.75f); // A3, sinking
    last.glide = -0.25f;
    last.vibratoDepth = 0.3f;
    last.vibratoRate = 4.5f;
    last.release = 0.25f;
    synth::AddNote(samples, Samples(0.78f), last);
    return Finish("GameOver", std::move(samples), 0.85f);
}

} // namespace content
