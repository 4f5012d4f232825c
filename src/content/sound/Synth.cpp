// A small synthesizer for the game's sounds.
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::synth {

namespace {

// Adds notes and noise bursts into float buffers that the caller has already sized, then offers
// whole-buffer steps for level, fades and limiting. Both generators mix onto what is there, so
// sounds can overlap, and their sums are not limited until Normalize or SoftClip runs over the
// finished buffer. Bent notes read a shared sine table, while steady ones turn a vector for each
// partial and need no lookup.
constexpr int32_t TableSize = 4096;

// The extra entry at the end repeats the start of the wave, so interpolation can read index + 1
// from the last index without wrapping. The static is initialised once even when several threads
// ask for it first, which matters because music and effects may be rendered at the same time.
const std::array<float, TableSize + 1>& SineTable() {
    static const std::array<float, TableSize + 1> table = [] {
        std::array<float, TableSize + 1> values{};
        for (int32_t i = 0; i <= TableSize; ++i) {
            values[static_cast<size_t>(i)] =
                static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / TableSize));
        }
        return values;
    }();
    return table;
}

// The % operator keeps the sign of the index: -1 % 100 is -1, which becomes 99 here.
int64_t Wrapped(int64_t index, int64_t size) {
    const int64_t wrapped = index % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

} // namespace

// Twelve semitones double the frequency: 12 gives 880 Hz and -12 gives 220 Hz.
float NoteFrequency(float semitonesFromA4) { return 440.0f * std::exp2(semitonesFromA4 / 12.0f); }

int64_t Samples(float seconds) { return static_cast<int64_t>(std::lround(seconds * SampleRate)); }

float SineTurns(float turns) {
    // Only the fraction of a turn counts, also below zero: -0.25 becomes 0.75, which is table
    // position 3072.
    const float position = (turns - std::floor(turns)) * TableSize;
    const int32_t index = static_cast<int32_t>(position);
    const float fraction = position - static_cast<float>(index);
    const auto& table = SineTable();
    return table[static_cast<size_t>(index)] +
           (table[static_cast<size_t>(index) + 1] - table[static_cast<size_t>(index)]) * fraction;
}

void AddNote(std::vector<float>& buffer, int64_t start, const Note& note, bool wrap) {
    const int64_t size = static_cast<int64_t>(buffer.size());
    // Five release time constants bring the sound down to e^-5, under 1 % of its level. The
    // default note, 0.2 s with a release of 0.05 s, can thus run for 0.45 s or 19845 samples.
    const int64_t length = Samples(note.duration + note.release * 5.0f);
    const int64_t releaseStart = Samples(note.duration);
    const int64_t tailStart = length - Samples(0.005f);
    const float dt = 1.0f / SampleRate;
    // Multiplying by this once a sample lets the level fall to 1/e in note.decay seconds without
    // an exp call in the loop. The lower bound keeps a decay of zero from dividing by zero.
    const float decayStep = std::exp(-dt / std::max(note.decay, 1e-4f));
    const float releaseStep = std::exp(-dt / std::max(note.release, 1e-4f));
    const float attackRate = note.attack > 0.0f ? dt / note.attack : 1.0f;
    const float tailRate = 1.0f / static_cast<float>(std::max<int64_t>(1, length - tailStart));
    // Only a changing pitch needs the table path below; the choice holds for the whole note.
    const bool bends = note.glide != 0.0f || note.vibratoDepth != 0.0f;

    // Only the partials the sample rate can carry, with their phase steps at the base pitch.
    std::array<float, 6> levels{};
    std::array<float, 6> steps{};
    std::array<float, 6> phases{};
    size_t partials = 0;
    for (size_t p = 0; p < note.partialLevels.size(); ++p) {
        // The limit is 19845 Hz, since partials above half the sample rate would fold back as
        // false tones. At 5000 Hz the third partial, 15000 Hz, stays and the fourth, 20000 Hz, is
        // dropped. Kept partials are packed at the front of the arrays, so the loops below run to
        // partials. A glide is not considered here.
        if (note.partialLevels[p] != 0.0f && note.frequency * note.partialRatios[p] < SampleRate * 0.45f) {
            levels[partials] = note.partialLevels[p];
            steps[partials] = note.frequency * note.partialRatios[p] * dt;
            ++partials;
        }
    }
    std::array<float, 6> cosines{};
    std::array<float, 6> sines{};
    std::array<float, 6> turnCos{};
    std::array<float, 6> turnSin{};
    // Each vector starts at angle zero, so every partial begins at sine 0.
    for (size_t p = 0; p < partials; ++p) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(steps[p]);
        cosines[p] = 1.0f;
        turnCos[p] = static_cast<float>(std::cos(angle));
        turnSin[p] = static_cast<float>(std::sin(angle));
    }
    const auto& table = SineTable();
    float attack = 0.0f;
    float level = 1.0f - note.sustain; // the decaying part of the envelope above sustain
    float released = 1.0f;
    for (int64_t i = 0; i < length; ++i) {
        int64_t index = start + i;
        if (wrap) {
            index = index >= size ? index % size : index < 0 ? Wrapped(index, size) : index;
        } else if (index < 0) {
            continue;
        } else if (index >= size) {
            break;
        }
        // The decay waits until the attack has reached full level.
        if (attack < 1.0f) {
            attack = std::min(1.0f, attack + attackRate);
        } else {
            level *= decayStep;
        }
        if (i >= releaseStart) {
            released *= releaseStep;
        }
        float envelope = attack * (note.sustain + level) * released;
        // The attack test keeps the quiet first samples from ending the note. A sustained note
        // must also have reached its release, because before that it may hold a low level on
        // purpose. With no sustain and a decay of 0.2 s, a 3 s note ends after about 1.4 s.
        if (envelope < 1e-3f && attack >= 1.0f && (note.sustain == 0.0f || i >= releaseStart)) {
            break; // faded below -60 dB and still falling: nothing more to hear
        }
        if (i >= tailStart) {
            envelope *= static_cast<float>(length - i) * tailRate; // no click where the note is cut
        }
        float sample = 0.0f;
        if (bends) {
            const float t = static_cast<float>(i) * dt;
            // The exponent is in octaves, hence the vibrato's division by 12. A glide of 1 gives a
            // factor of about 1.41 after half a second.
            const float bend =
                std::exp2(note.glide * t + note.vibratoDepth / 12.0f * SineTurns(note.vibratoRate * t));
            for (size_t p = 0; p < partials; ++p) {
                const float position = phases[p] * TableSize;
                const auto at = static_cast<size_t>(position);
                const float fraction = position - static_cast<float>(at);
                sample += levels[p] * (table[at] + (table[at + 1] - table[at]) * fraction);
                // The bend changes the phase step, not the phase itself, so the wave stays
                // continuous while the pitch moves.
                phases[p] += steps[p] * bend;
                // Dropping whole turns keeps the next table position, and the entry after it,
                // inside the table.
                phases[p] -= std::floor(phases[p]);
            }
        } else {
            // A steady pitch: each partial is a unit vector turned by a fixed angle per sample,
            // brought back to unit length now and then against rounding drift.
            for (size_t p = 0; p < partials; ++p) {
                sample += levels[p] * sines[p];
                // The sine update still needs the old cosine, so the new one waits in a local.
                const float cosine = cosines[p] * turnCos[p] - sines[p] * turnSin[p];
                sines[p] = cosines[p] * turnSin[p] + sines[p] * turnCos[p];
                cosines[p] = cosine;
            }
            if ((i & 1023) == 1023) {
                for (size_t p = 0; p < partials; ++p) {
                    const float scale = 1.0f / std::sqrt(cosines[p] * cosines[p] + sines[p] * sines[p]);
                    cosines[p] *= scale;
                    sines[p] *= scale;
                }
            }
        }
        buffer[static_cast<size_t>(index)] += note.gain * envelope * sample;
    }
}

void AddNoise(std::vector<float>& buffer, int64_t start, const NoiseBurst& burst, bool wrap) {
    const int64_t size = static_cast<int64_t>(buffer.size());
    const int64_t length = Samples(burst.duration);
    const float dt = 1.0f / SampleRate;
    // One-pole filter coefficients: the share of the distance to the input covered in each sample.
    // The default cuts give about 0.68 for 8000 Hz and 0.028 for 200 Hz.
    const float lowPass = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * burst.highCut * dt);
    const float highPass = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * burst.lowCut * dt);
    const float decayStep = std::exp(-dt / std::max(burst.decay, 1e-4f));
    // The noise depends only on the seed, so the same burst always sounds the same. Seed 0 starts
    // from 1, because the shifts and xors below would turn a state of 0 into 0 forever.
    uint32_t state = burst.seed * 2654435761u + 1u;
    float smooth = 0.0f;
    float low = 0.0f;
    float level = 1.0f;
    for (int64_t i = 0; i < length; ++i) {
        int64_t index = start + i;
        if (wrap) {
            index = Wrapped(index, size);
        } else if (index < 0) {
            continue;
        } else if (index >= size) {
            break;
        }
        state ^= state << 13u;
        state ^= state >> 17u;
        state ^= state << 5u;
        // Maps the 32-bit state to -1 .. 1, with 2147483648 landing on 0.
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        smooth += lowPass * (white - smooth);
        // low follows the slow part of the smoothed noise, and subtracting it leaves the band
        // between the two cuts.
        low += highPass * (smooth - low);
        const float band = smooth - low;
        const float t = static_cast<float>(i) * dt;
        const float attack = burst.attack > 0.0f ? std::min(1.0f, t / burst.attack) : 1.0f;
        // The last 5 ms fade out, so a burst cut by its duration does not click.
        const float tail = std::min(1.0f, static_cast<float>(length - i) / (0.005f * SampleRate));
        buffer[static_cast<size_t>(index)] += burst.gain * attack * level * tail * band;
        // Unlike in AddNote, the decay runs from the first sample, alongside the attack.
        level *= decayStep;
    }
}

float Peak(const std::vector<float>& buffer) {
    float peak = 0.0f;
    for (const float sample : buffer) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

void Normalize(std::vector<float>& buffer, float peak) {
    const float current = Peak(buffer);
    // Silence has no peak to scale from and stays as it is.
    if (current <= 0.0f) {
        return;
    }
    const float scale = peak / current;
    for (float& sample : buffer) {
        sample *= scale;
    }
}

void FadeEnds(std::vector<float>& buffer, float fadeInSeconds, float fadeOutSeconds) {
    const auto size = static_cast<int64_t>(buffer.size());
    // Fades longer than the buffer are cut to its size; in a short buffer the two may overlap and
    // both apply. A fade of zero samples skips its loop, and with it the division.
    const int64_t fadeIn = std::min(size, Samples(fadeInSeconds));
    const int64_t fadeOut = std::min(size, Samples(fadeOutSeconds));
    for (int64_t i = 0; i < fadeIn; ++i) {
        buffer[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    }
    for (int64_t i = 0; i < fadeOut; ++i) {
        buffer[static_cast<size_t>(size - 1 - i)] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }
}

void SoftClip(std::vector<float>& buffer, float drive) {
    // A rational curve close to tanh, flat from 3 on: far cheaper over a whole loop of music.
    const auto curve = [](float x) {
        // At 3 the curve reaches exactly 1 (3 * 36 / 108), so holding the input there joins on
        // without a jump.
        const float clamped = std::clamp(x, -3.0f, 3.0f);
        const float square = clamped * clamped;
        return clamped * (27.0f + square) / (27.0f + 9.0f * square);
    };
    // Scales so that an input of 1 comes out as 1, which needs a drive above zero. With a drive of
    // 2, an input of 0.5 becomes about 0.79, and inputs of 1.5 or more level off at about 1.016.
    const float scale = 1.0f / curve(drive);
    for (float& sample : buffer) {
        sample = curve(sample * drive) * scale;
    }
}

} // namespace content::synth
