// A small synthesizer for the game's sounds: notes made of a few sine partials under an
// envelope, noise bursts, simple filters, all written into mono sample buffers at 44100 Hz.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace content::synth {

inline constexpr float SampleRate = 44100.0f;

// The frequency of a note given in semitones from A4 (440 Hz).
[[nodiscard]] float NoteFrequency(float semitonesFromA4);
[[nodiscard]] int64_t Samples(float seconds);

// sin(2 pi x) from a table: fast enough to run minutes of music at start-up.
[[nodiscard]] float SineTurns(float turns);

// A tone: up to six partials (multiples of the frequency with their levels), an attack, an
// exponential decay towards the sustain level, and a release after its duration.
struct Note {
    float frequency = 440.0f;
    float duration = 0.2f; // seconds until the release starts
    float attack = 0.005f;
    float decay = 0.2f; // time constant in seconds of the fall towards sustain
    float sustain = 0.0f;
    float release = 0.05f;
    float gain = 0.5f;
    std::array<float, 6> partialRatios{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
    std::array<float, 6> partialLevels{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float glide = 0.0f;        // change of pitch in octaves per second
    float vibratoDepth = 0.0f; // in semitones
    float vibratoRate = 5.0f;  // in Hz
};

// Adds a note starting at sample start. With wrap, samples past the end continue at the
// buffer's start, so a loop rendered this way joins itself without a seam.
void AddNote(std::vector<float>& buffer, int64_t start, const Note& note, bool wrap = false);

// A burst of noise through a band (low and high cut-off of one-pole filters, in Hz), shaped by an
// attack and an exponential decay.
struct NoiseBurst {
    float duration = 0.05f;
    float attack = 0.001f;
    float decay = 0.02f;
    float gain = 0.3f;
    float lowCut = 200.0f;   // high-pass corner
    float highCut = 8000.0f; // low-pass corner
    uint32_t seed = 1;
};
void AddNoise(std::vector<float>& buffer, int64_t start, const NoiseBurst& burst, bool wrap = false);

// Scales the buffer so that its largest magnitude is peak.
void Normalize(std::vector<float>& buffer, float peak);
// Short fades at both ends, so a clip never starts or stops with a click.
void FadeEnds(std::vector<float>& buffer, float fadeInSeconds, float fadeOutSeconds);
// A gentle limiter, shaped like tanh: so loud sums round off instead of clipping.
void SoftClip(std::vector<float>& buffer, float drive);
[[nodiscard]] float Peak(const std::vector<float>& buffer);

} // namespace content::synth
