// The game's pseudo-random generator, xoshiro256** seeded through splitmix64, and its state as a
// text of our own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One step of splitmix64: advances `state` by its fixed increment and returns the mixed value.
// It spreads one 64-bit seed over the four words of a Xoshiro256, and derives one seed from
// another.
[[nodiscard]] uint64_t SplitMix64(uint64_t& state);

// xoshiro256** (Blackman and Vigna, 2018): 256 bits of state, period 2^256 - 1, every output bit
// good enough for the mappings that take the top bits. Nothing of it comes from the standard
// library, so a seed gives the same numbers with every library and compiler.
class Xoshiro256 {
public:
    using State = std::array<uint64_t, 4>;

    // The four words are four steps of splitmix64 from the seed, so nearby seeds start far apart
    // and no seed gives the all-zero state, the one state the generator never leaves.
    explicit Xoshiro256(uint64_t seed);

    [[nodiscard]] uint64_t Next();
    [[nodiscard]] const State& GetState() const { return _state; }

    // "xoshiro256ss/1" and the four words as 16 lower-case hex digits each, one space apart:
    // our own format, so a saved state reads back the same with any standard library.
    [[nodiscard]] std::string ToText() const;
    // The generator a ToText() text describes; none for anything else (another prefix or
    // version, a word of the wrong length, a stray character, the all-zero state).
    [[nodiscard]] static std::optional<Xoshiro256> FromText(std::string_view text);

    bool operator==(const Xoshiro256&) const = default;

private:
    explicit Xoshiro256(const State& state) : _state(state) {}

    State _state{};
};

} // namespace engine
