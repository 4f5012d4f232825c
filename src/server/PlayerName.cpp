// A player's name checked: valid UTF-8, no control characters, at most 12 characters.
#include "server/PlayerName.h"

#include <optional>

namespace server {

namespace {

// The code point at `text[at]`, advancing `at`, or nothing for a byte sequence that is not one
// well-formed UTF-8 character (RFC 3629: shortest form only, no surrogates, at most U+10FFFF).
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        lowest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    at += length;
    return value;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

} // namespace

bool IsUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        if (!NextCodePoint(text, at)) {
            return false;
        }
    }
    return true;
}

std::variant<std::string, NameFault> CleanName(std::string_view name) {
    // Checked whole before anything is cut, so a 10,000-character name costs one pass.
    int32_t characters = 0;
    for (size_t at = 0; at < name.size();) {
        const std::optional<char32_t> c = NextCodePoint(name, at);
        if (!c) {
            return NameFault::NotUtf8;
        }
        if (IsControl(*c)) {
            return NameFault::ControlCharacter;
        }
        ++characters;
    }
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return NameFault::Empty;
    }
    const size_t last = name.find_last_not_of(' ');
    const std::string_view trimmed = name.substr(first, last - first + 1);
    characters -= static_cast<int32_t>(name.size() - trimmed.size());
    if (characters > NameCharacters) {
        return NameFault::TooLong;
    }
    return std::string(trimmed);
}

std::string Describe(NameFault fault) {
    switch (fault) {
    case NameFault::Empty:
        return "the name is empty";
    case NameFault::TooLong:
        return "the name is longer than " + std::to_string(NameCharacters) + " characters";
    case NameFault::NotUtf8:
        return "the name is not valid UTF-8";
    case NameFault::ControlCharacter:
        return "the name holds a control character";
    }
    return "the name is refused";
}

} // namespace server
