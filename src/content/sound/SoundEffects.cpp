// The game's sound effects, synthesized from notes and noise: one recipe per effect.
#include "content/sound/SoundEffects.h"

#include "content/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// What a part changes of its timbre's envelope and pitch; an empty field keeps the timbre's own.
struct Shape {
    std::optional<float> decay = std::nullopt;
    std::optional<float> sustain = std::nullopt;
    std::optional<float> release = std::nullopt;
    std::optional<float> glide = std::nullopt;
    std::optional<float> vibratoDepth = std::nullopt;
    std::optional<float> vibratoRate = std::nullopt;
};

Note Shaped(Note note, const Shape& shape) {
    note.decay = shape.decay.value_or(note.decay);
    note.sustain = shape.sustain.value_or(note.sustain);
    note.release = shape.release.value_or(note.release);
    note.glide = shape.glide.value_or(note.glide);
    note.vibratoDepth = shape.vibratoDepth.value_or(note.vibratoDepth);
    note.vibratoRate = shape.vibratoRate.value_or(note.vibratoRate);
    return note;
}

// The timbres have no pitch (0 Hz) of their own: the part that plays one gives it its pitches.

// A struck bell: slightly inharmonic partials that ring out for `ring` seconds (its decay).
Note Bell(float gain, float ring) {
    Note note;
    note.frequency = 0.0f;
    note.duration = ring * 3.0f;
    note.attack = 0.002f;
    note.decay = ring;
    note.release = ring;
    note.gain = gain;
    note.partialRatios = {1.0f, 2.0f, 2.76f, 4.07f, 5.4f, 6.8f};
    note.partialLevels = {1.0f, 0.45f, 0.22f, 0.12f, 0.05f, 0.03f};
    return note;
}

// A soft reed: odd partials like a rounded square wave.
Note Reed(float gain, float duration, const Shape& shape = {}) {
    Note note;
    note.frequency = 0.0f;
    note.duration = duration;
    note.attack = 0.012f;
    note.decay = 0.3f;
    note.sustain = 0.55f;
    note.release = 0.06f;
    note.gain = gain;
    note.partialLevels = {1.0f, 0.0f, 0.28f, 0.0f, 0.12f, 0.0f};
    return Shaped(note, shape);
}

// A warm brass-like tone for fanfares.
Note Horn(float gain, float duration, const Shape& shape = {}) {
    Note note;
    note.frequency = 0.0f;
    note.duration = duration;
    note.attack = 0.025f;
    note.decay = 0.4f;
    note.sustain = 0.6f;
    note.release = 0.12f;
    note.gain = gain;
    note.partialLevels = {1.0f, 0.6f, 0.38f, 0.22f, 0.12f, 0.06f};
    return Shaped(note, shape);
}

// The note at each of the pitches, the i-th starting start + spacing * i seconds into the effect: a
// run, or with no spacing a chord. With no pitches the note sounds once at its own frequency.
struct Part {
    Note note = {};
    std::vector<float> pitches = {}; // semitones from A4
    float start = 0.0f;              // seconds
    float spacing = 0.0f;            // seconds
};

// An effect: its parts mixed in order into a buffer of `seconds`, then a burst of noise, brought
// to `peak`. The order is the recipe's: float sums taken in another order differ in their last bits.
struct Recipe {
    std::string name = {};
    float seconds = 0.0f;
    float peak = 0.0f;
    std::vector<Part> parts = {};
    std::optional<NoiseBurst> noise = std::nullopt;
};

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

engine::AudioClip Render(const Recipe& recipe) {
    std::vector<float> samples(static_cast<size_t>(Samples(recipe.seconds)), 0.0f);
    for (const Part& part : recipe.parts) {
        const size_t notes = std::max<size_t>(1, part.pitches.size());
        for (size_t i = 0; i < notes; ++i) {
            Note note = part.note;
            if (!part.pitches.empty()) {
                note.frequency = NoteFrequency(part.pitches[i]);
            } else if (note.frequency <= 0.0f) {
                // Only a timbre is at 0 Hz: a part that forgot its pitches, silent but for this.
                throw std::logic_error("a part of sound recipe " + recipe.name + " has no pitch");
            }
            synth::AddNote(samples, Samples(part.start + part.spacing * static_cast<float>(i)), note);
        }
    }
    if (recipe.noise) {
        synth::AddNoise(samples, 0, *recipe.noise);
    }
    return Finish(recipe.name, std::move(samples), recipe.peak);
}

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {.name = "Move",
         .seconds = 0.1f,
         .peak = 0.7f,
         .parts = {{.note = {.frequency = 720.0f,
                             .duration = 0.03f,
                             .attack = 0.002f,
                             .decay = 0.02f,
                             .release = 0.01f,
                             .gain = 0.5f,
                             .partialLevels = {1.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f},
                             .glide = -2.0f}}},
         .noise = NoiseBurst{.duration = 0.08f,
                             .attack = 0.01f,
                             .decay = 0.018f,
                             .gain = 0.6f,
                             .lowCut = 1200.0f,
                             .highCut = 6000.0f,
                             .seed = 3}},
        {.name = "Fall",
         .seconds = 0.3f,
         .peak = 0.8f,
         .parts = {{.note = {.frequency = 150.0f,
                             .duration = 0.1f,
                             .attack = 0.002f,
                             .decay = 0.07f,
                             .release = 0.04f,
                             .gain = 0.8f,
                             .partialLevels = {1.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f},
                             .glide = -2.2f}}},
         .noise = NoiseBurst{.duration = 0.12f,
                             .attack = 0.001f,
                             .decay = 0.035f,
                             .gain = 0.7f,
                             .lowCut = 60.0f,
                             .highCut = 900.0f,
                             .seed = 5}},
        {.name = "RainbowCombo",
         .seconds = 1.25f,
         .peak = 0.85f,
         .parts = {{Bell(0.35f, 0.22f), {C5, E5, G5, C6, E6, G6, C6 + 12.0f}, 0.0f, 0.045f},
                   {Horn(0.18f, 0.5f, {.release = 0.25f, .vibratoDepth = 0.08f}), {C5, E5, G5, C6}, 0.32f}},
         .noise = NoiseBurst{.duration = 1.1f,
                             .attack = 0.35f,
                             .decay = 0.35f,
                             .gain = 0.25f,
                             .lowCut = 5000.0f,
                             .highCut = 14000.0f,
                             .seed = 11}},
        {.name = "ButtonClick",
         .seconds = 0.07f,
         .peak = 0.6f,
         .parts = {{.note = {.frequency = 1500.0f,
                             .duration = 0.01f,
                             .attack = 0.0005f,
                             .decay = 0.01f,
                             .release = 0.008f,
                             .gain = 0.5f,
                             .partialRatios = {1.0f, 2.3f, 3.0f, 4.0f, 5.0f, 6.0f},
                             .partialLevels = {1.0f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f}}}},
         .noise = NoiseBurst{.duration = 0.02f,
                             .attack = 0.0005f,
                             .decay = 0.004f,
                             .gain = 0.5f,
                             .lowCut = 2000.0f,
                             .highCut = 9000.0f,
                             .seed = 7}},
        {.name = "LevelUp",
         .seconds = 1.2f,
         .peak = 0.85f,
         .parts = {{Reed(0.3f, 0.12f, {.decay = 0.15f, .sustain = 0.2f}), {C5, E5, G5, C6}, 0.0f, 0.09f},
                   {Reed(0.18f, 0.45f, {.release = 0.2f, .vibratoDepth = 0.15f, .vibratoRate = 6.0f}),
                    {C6, E6, G6},
                    0.36f},
                   {Bell(0.15f, 0.25f), {C6 + 12.0f}, 0.36f}}},
        {.name = "NewBest",
         .seconds = 1.6f,
         .peak = 0.85f,
         .parts = {{Horn(0.3f, 0.09f), {G4, C5, E5}, 0.0f, 0.11f},
                   {Horn(0.34f, 0.7f, {.release = 0.3f, .vibratoDepth = 0.2f, .vibratoRate = 5.5f}),
                    {G5},
                    0.33f},
                   {Horn(0.14f, 0.75f, {.release = 0.3f}), {-9.0f, -5.0f, -2.0f}, 0.33f}, // C4 E4 G4 under it
                   {Bell(0.1f, 0.15f), {G6, E6, C6 + 12.0f, G6}, 0.45f, 0.12f}}},
        {.name = "ScoreTick",
         .seconds = 0.06f,
         .peak = 0.5f,
         .parts = {{.note = {.frequency = 1760.0f,
                             .duration = 0.012f,
                             .attack = 0.001f,
                             .decay = 0.012f,
                             .release = 0.008f,
                             .gain = 0.5f,
                             .partialLevels = {1.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f}}}}},
        {.name = "ContinueOffer",
         .seconds = 0.9f,
         .peak = 0.8f,
         .parts = {{Bell(0.4f, 0.2f), {E5}},
                   {Bell(0.45f, 0.3f), {C6 - 3.0f}, 0.18f}, // A5: up a fourth, like a question
                   {.note = {.duration = 0.45f,
                             .attack = 0.25f,
                             .decay = 1.0f,
                             .sustain = 1.0f,
                             .release = 0.12f,
                             .gain = 0.12f,
                             .partialLevels = {1.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f},
                             .glide = 0.6f},
                    .pitches = {E5 - 12.0f}}}},
        {.name = "GameOver",
         .seconds = 1.8f,
         .peak = 0.85f,
         .parts = {{Reed(0.35f, 0.2f), {G4, G4 - 3.0f, G4 - 7.0f}, 0.0f, 0.26f}, // G4 E4 C4
                   {Reed(0.4f, 0.75f,
                         {.release = 0.25f, .glide = -0.25f, .vibratoDepth = 0.3f, .vibratoRate = 4.5f}),
                    {G4 - 10.0f}, // A3, sinking
                    0.78f}}},
    };
    return recipes;
}

engine::AudioClip RenderRecipe(std::string_view name) {
    const auto& recipes = Recipes();
    const auto found = std::find_if(recipes.begin(), recipes.end(),
                                    [name](const Recipe& recipe) { return recipe.name == name; });
    if (found == recipes.end()) {
        throw std::logic_error("no sound recipe named " + std::string(name));
    }
    return Render(*found);
}

} // namespace

engine::AudioClip SoundEffects::MakeMove() { return RenderRecipe("Move"); }
engine::AudioClip SoundEffects::MakeFall() { return RenderRecipe("Fall"); }
engine::AudioClip SoundEffects::MakeRainbowCombo() { return RenderRecipe("RainbowCombo"); }

// The combo chime is no row of the table: its pitch, its noise and its name follow the step.
engine::AudioClip SoundEffects::MakeComboStep(int32_t step) {
    // C5 D5 E5 G5 A5 C6: a major pentatonic climb, one note per step of a chain.
    constexpr std::array<float, ComboStepCount> Steps = {3.0f, 5.0f, 7.0f, 10.0f, 12.0f, 15.0f};
    const float semitones = Steps[static_cast<size_t>(std::clamp(step, 0, ComboStepCount - 1))];
    return Render({.name = "Combo/" + std::to_string(step + 1),
                   .seconds = 0.7f,
                   .peak = 0.8f,
                   .parts = {{Bell(0.5f, 0.16f), {semitones}},
                             {Bell(0.22f, 0.12f), {semitones + 12.0f}, 0.035f},
                             {Bell(0.1f, 0.1f), {semitones + 19.0f}, 0.07f}},
                   .noise = NoiseBurst{.duration = 0.3f,
                                       .attack = 0.002f,
                                       .decay = 0.06f,
                                       .gain = 0.15f,
                                       .lowCut = 4000.0f,
                                       .highCut = 12000.0f,
                                       .seed = 20u + static_cast<uint32_t>(step)}});
}

engine::AudioClip SoundEffects::MakeButtonClick() { return RenderRecipe("ButtonClick"); }
engine::AudioClip SoundEffects::MakeLevelUp() { return RenderRecipe("LevelUp"); }
engine::AudioClip SoundEffects::MakeNewBest() { return RenderRecipe("NewBest"); }
engine::AudioClip SoundEffects::MakeScoreTick() { return RenderRecipe("ScoreTick"); }
engine::AudioClip SoundEffects::MakeContinueOffer() { return RenderRecipe("ContinueOffer"); }
engine::AudioClip SoundEffects::MakeGameOver() { return RenderRecipe("GameOver"); }

} // namespace content
