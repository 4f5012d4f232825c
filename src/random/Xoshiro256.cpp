// xoshiro256**, splitmix64 and the generator's state text.
#include "random/Xoshiro256.h"

#include <bit>
#include <cstdio>

namespace engine {

namespace {

// A seed is spread by SplitMix64 over four words, which Next turns into outputs while advancing
// them. ToText writes the words behind a prefix, and FromText accepts that layout alone, so a text
// gives back the exact state or no generator. Both directions share the prefix and the word width,
// so changing either makes earlier texts unreadable.
constexpr std::string_view TextPrefix = "xoshiro256ss/1";
constexpr size_t WordDigits = 16;

// One word of exactly 16 hex digits, lower case as ToText writes them.
std::optional<uint64_t> ParseWord(std::string_view digits) {
    if (digits.size() != WordDigits) {
        return std::nullopt;
    }
    uint64_t word = 0;
    for (const char digit : digits) {
        uint64_t value = 0;
        if (digit >= '0' && digit <= '9') {
            value = static_cast<uint64_t>(digit - '0');
        } else if (digit >= 'a' && digit <= 'f') {
            value = static_cast<uint64_t>(digit - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // Sixteen digits of four bits fill the word exactly, so no bit is shifted out. A word
        // ending in "ff" after zeros goes from 15 to 15 * 16 + 15 = 255.
        word = (word << 4) | value;
    }
    return word;
}

} // namespace

uint64_t SplitMix64(uint64_t& state) {
    state += 0x9e3779b97f4a7c15u;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

Xoshiro256::Xoshiro256(uint64_t seed) {
    // splitmix64's mix is a bijection of distinct states, so at most one of the four is zero.
    for (uint64_t& word : _state) {
        // The call advances the constructor's own copy of the seed, so each word comes from a
        // different state.
        word = SplitMix64(seed);
    }
}

uint64_t Xoshiro256::Next() {
    const uint64_t result = std::rotl(_state[1] * 5u, 7) * 9u;
    // Taken before the exchanges below change _state[1]. Each of them uses earlier results, so
    // their order decides the sequence.
    const uint64_t shifted = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= shifted;
    _state[3] = std::rotl(_state[3], 45);
    return result;
}

std::string Xoshiro256::ToText() const {
    std::string text(TextPrefix);
    for (const uint64_t word : _state) {
        char digits[WordDigits + 1];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(word));
        text += ' ';
        text += digits;
    }
    return text;
}

std::optional<Xoshiro256> Xoshiro256::FromText(std::string_view text) {
    if (!text.starts_with(TextPrefix)) {
        return std::nullopt;
    }
    text.remove_prefix(TextPrefix.size());
    State state{};
    for (uint64_t& word : state) {
        // The size is tested first, because front() needs a non-empty view. "xoshiro256ss/10"
        // passes the prefix test and stops here.
        if (text.size() < 1 + WordDigits || text.front() != ' ') {
            return std::nullopt;
        }
        const std::optional<uint64_t> parsed = ParseWord(text.substr(1, WordDigits));
        if (!parsed) {
            return std::nullopt;
        }
        word = *parsed;
        text.remove_prefix(1 + WordDigits);
    }
    if (!text.empty() || state == State{}) {
        return std::nullopt;
    }
    return Xoshiro256(state);
}

} // namespace engine
