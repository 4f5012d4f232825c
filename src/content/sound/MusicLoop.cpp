// The background music loop, rendered note by note with every note wrapped round the loop's end.
#include "content/sound/MusicLoop.h"

#include "content/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace content {

using synth::AddNoise;
using synth::AddNote;
using synth::Note;
using synth::NoteFrequency;

namespace {

struct Chord {
    float bass;               // semitones from A4
    std::array<float, 3> pad; // the chord's three tones
    std::array<float, 3> arp; // the tones the arpeggio cycles through, an octave up
};

// A minor, F, C, G: two bars each, played twice.
constexpr std::array<Chord, 4> Progression = {{
    {-24.0f, {-12.0f, -9.0f, -5.0f}, {0.0f, 3.0f, 7.0f}},   // Am
    {-28.0f, {-16.0f, -12.0f, -9.0f}, {-4.0f, 0.0f, 3.0f}}, // F
    {-21.0f, {-14.0f, -9.0f, -5.0f}, {3.0f, 7.0f, 10.0f}},  // C
    {-26.0f, {-14.0f, -10.0f, -7.0f}, {-2.0f, 2.0f, 5.0f}}, // G
}};

struct MelodyNote {
    float beat;
    float semitones;
    float beats;
};

// A minor pentatonic phrases: a question over the first eight bars, an answer over the next.
constexpr MelodyNote Melody[] = {
    {0.0f, 7.0f, 1.5f},   {1.5f, 5.0f, 0.5f},   {2.0f, 3.0f, 1.0f},   {3.0f, 0.0f, 1.0f},
    {4.0f, 3.0f, 1.5f},   {5.5f, 5.0f, 0.5f},   {6.0f, 7.0f, 2.0f},   {8.0f, 3.0f, 1.0f},
    {9.0f, 5.0f, 0.5f},   {9.5f, 3.0f, 0.5f},   {10.0f, 0.0f, 2.0f},  {12.0f, 3.0f, 1.0f},
    {13.0f, 0.0f, 1.0f},  {14.0f, -2.0f, 2.0f}, {16.0f, 7.0f, 1.5f},  {17.5f, 10.0f, 0.5f},
    {18.0f, 7.0f, 1.0f},  {19.0f, 5.0f, 1.0f},  {20.0f, 3.0f, 2.0f},  {22.0f, 5.0f, 1.0f},
    {23.0f, 7.0f, 1.0f},  {24.0f, 5.0f, 1.5f},  {25.5f, 7.0f, 0.5f},  {26.0f, 5.0f, 1.0f},
    {27.0f, 3.0f, 1.0f},  {28.0f, 5.0f, 4.0f},  {32.0f, 12.0f, 1.5f}, {33.5f, 10.0f, 0.5f},
    {34.0f, 7.0f, 1.0f},  {35.0f, 5.0f, 1.0f},  {36.0f, 7.0f, 1.5f},  {37.5f, 10.0f, 0.5f},
    {38.0f, 12.0f, 2.0f}, {40.0f, 15.0f, 1.0f}, {41.0f, 12.0f, 0.5f}, {41.5f, 10.0f, 0.5f},
    {42.0f, 7.0f, 2.0f},  {44.0f, 5.0f, 1.0f},  {45.0f, 3.0f, 1.0f},  {46.0f, 0.0f, 2.0f},
    {48.0f, 7.0f, 1.5f},  {49.5f, 10.0f, 0.5f}, {50.0f, 12.0f, 1.0f}, {51.0f, 10.0f, 1.0f},
    {52.0f, 7.0f, 2.0f},  {54.0f, 5.0f, 1.0f},  {55.0f, 3.0f, 1.0f},  {56.0f, 5.0f, 1.5f},
    {57.5f, 7.0f, 0.5f},  {58.0f, 3.0f, 1.0f},  {59.0f, 0.0f, 1.0f},  {60.0f, 0.0f, 4.0f},
};

} // namespace

engine::AudioClip MusicLoop::Make() {
    const float beatSeconds = 60.0f / BeatsPerMinute;
    const int64_t beatSamples = synth::Samples(beatSeconds);
    const int totalBeats = Bars * BeatsPerBar;
    // The chords, bass, arpeggio and beat repeat every pass through the progression, so each of
    // their notes is laid down twice, once in each half; only the melody runs the whole loop.
    const int passBeats = static_cast<int>(Progression.size()) * 2 * BeatsPerBar;
    const int64_t passSize = beatSamples * passBeats;
    // One loop-long buffer holds it all: the melody first, then its echoes mixed in place, then
    // the pass laid down twice. The music is made in the background once the game has started,
    // so its memory counts for more than its time.
    std::vector<float> melody(static_cast<size_t>(beatSamples * totalBeats), 0.0f);
    std::vector<float>& mix = melody;
    auto at = [beatSamples](float beat) { return static_cast<int64_t>(std::lround(beat * beatSamples)); };
    constexpr bool Wrap = true; // every note that runs past the end sounds on at the start

    const int chordBeats = 2 * BeatsPerBar;
    // Melody: a mellow electric-piano tone, with two echoes that also wrap round the loop.
    for (const MelodyNote& entry : Melody) {
        Note key;
        key.frequency = NoteFrequency(entry.semitones);
        key.duration = entry.beats * beatSeconds * 0.9f;
        key.attack = 0.006f;
        key.decay = 0.45f;
        key.sustain = 0.25f;
        key.release = 0.18f;
        key.gain = 0.2f;
        key.partialLevels = {1.0f, 0.32f, 0.1f, 0.04f, 0.0f, 0.0f};
        AddNote(melody, at(entry.beat), key, Wrap);
    }
    const auto size = static_cast<int64_t>(melody.size());
    const int64_t echo = at(0.75f);
    // Going down from the end, each sample's echoes come from earlier samples not yet mixed,
    // except at the start, where they wrap round to the loop's end: that end is kept as it was.
    const int64_t wrapped = std::min<int64_t>(2 * echo, size);
    const std::vector<float> end(melody.end() - wrapped, melody.end());
    const auto dry = [&](int64_t index) {
        const int64_t from = (index % size + size) % size;
        return from >= size - wrapped ? end[static_cast<size_t>(from - (size - wrapped))]
                                      : melody[static_cast<size_t>(from)];
    };
    for (int64_t i = size - 1; i >= 0; --i) {
        const float first = i - echo >= 0 ? melody[static_cast<size_t>(i - echo)] : dry(i - echo);
        const float second =
            i - 2 * echo >= 0 ? melody[static_cast<size_t>(i - 2 * echo)] : dry(i - 2 * echo);
        mix[static_cast<size_t>(i)] = melody[static_cast<size_t>(i)] + 0.3f * first + 0.12f * second;
    }

    // The pass, at its place in both halves of the loop.
    auto lay = [&](int64_t start, const Note& note) {
        AddNote(mix, start, note, Wrap);
        AddNote(mix, start + passSize, note, Wrap);
    };
    auto layNoise = [&](int64_t start, const synth::NoiseBurst& burst) {
        AddNoise(mix, start, burst, Wrap);
        AddNoise(mix, start + passSize, burst, Wrap);
    };
    for (int chordIndex = 0; chordIndex < passBeats / chordBeats; ++chordIndex) {
        const Chord& chord = Progression[static_cast<size_t>(chordIndex) % Progression.size()];
        const float chordStart = static_cast<float>(chordIndex * chordBeats);
        for (int beat = 0; beat < chordBeats; ++beat) {
            const float beatStart = chordStart + static_cast<float>(beat);
            const int inBar = beat % BeatsPerBar;
            // Bass on one and three of each bar, with a push before three.
            if (inBar == 0) {
                for (const float offset : {0.0f, 1.5f, 2.0f}) {
                    Note bass;
                    bass.frequency = NoteFrequency(chord.bass);
                    bass.duration = (offset == 1.5f ? 0.45f : 1.4f) * beatSeconds;
                    bass.attack = 0.006f;
                    bass.decay = 0.35f;
                    bass.sustain = 0.35f;
                    bass.release = 0.08f;
                    bass.gain = 0.3f;
                    bass.partialLevels = {1.0f, 0.45f, 0.18f, 0.06f, 0.0f, 0.0f};
                    lay(at(beatStart + offset), bass);
                }
            }
            // Arpeggio in eighths.
            for (int half = 0; half < 2; ++half) {
                const int step = beat * 2 + half;
                constexpr std::array<int, 4> Pattern = {0, 1, 2, 1};
                Note pluck;
                pluck.frequency =
                    NoteFrequency(chord.arp[static_cast<size_t>(Pattern[static_cast<size_t>(step % 4)])]);
                pluck.duration = 0.12f;
                pluck.attack = 0.003f;
                pluck.decay = 0.11f;
                pluck.release = 0.1f;
                pluck.gain = half == 0 ? 0.06f : 0.045f;
                pluck.partialLevels = {1.0f, 0.35f, 0.15f, 0.05f, 0.0f, 0.0f};
                lay(at(beatStart + 0.5f * static_cast<float>(half)), pluck);
            }
            // A soft beat: kick on one and three, a brushed snare on two and four, hats in eighths.
            if (inBar % 2 == 0) {
                Note kick;
                kick.frequency = 120.0f;
                kick.glide = -3.0f;
                kick.duration = 0.08f;
                kick.attack = 0.002f;
                kick.decay = 0.09f;
                kick.release = 0.05f;
                kick.gain = 0.42f;
                lay(at(beatStart), kick);
            } else {
                layNoise(at(beatStart), {.duration = 0.2f,
                                         .attack = 0.002f,
                                         .decay = 0.07f,
                                         .gain = 0.2f,
                                         .lowCut = 900.0f,
                                         .highCut = 6000.0f,
                                         .seed = static_cast<uint32_t>(beatStart) + 100u});
            }
            for (int half = 0; half < 2; ++half) {
                layNoise(
                    at(beatStart + 0.5f * static_cast<float>(half)),
                    {.duration = 0.06f,
                     .attack = 0.001f,
                     .decay = 0.018f,
                     .gain = half == 1 ? 0.08f : 0.05f,
                     .lowCut = 7000.0f,
                     .highCut = 15000.0f,
                     .seed = static_cast<uint32_t>(beatStart * 2.0f) + static_cast<uint32_t>(half) + 500u});
            }
        }
    }

    // Pads.
    for (int chordIndex = 0; chordIndex < passBeats / chordBeats; ++chordIndex) {
        const Chord& chord = Progression[static_cast<size_t>(chordIndex) % Progression.size()];
        const float chordStart = static_cast<float>(chordIndex * chordBeats);
        // Pad: two slightly detuned partials per tone give a slow chorus.
        for (const float tone : chord.pad) {
            Note pad;
            pad.frequency = NoteFrequency(tone);
            pad.duration = chordBeats * beatSeconds;
            pad.attack = 0.7f;
            pad.decay = 3.0f;
            pad.sustain = 0.75f;
            pad.release = 0.45f;
            pad.gain = 0.075f;
            pad.partialRatios = {1.0f, 1.0035f, 2.0f, 3.0f, 4.0f, 5.0f};
            pad.partialLevels = {0.6f, 0.6f, 0.22f, 0.07f, 0.0f, 0.0f};
            lay(at(chordStart), pad);
        }
    }
    synth::SoftClip(mix, 1.3f);
    synth::Normalize(mix, 0.8f);
    return engine::AudioClip{"BackgroundMusic", std::move(mix)};
}

} // namespace content
