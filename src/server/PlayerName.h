// A player's name as the leaderboard keeps it: checked before it is stored or shown to anyone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace server {

// The longest name, in characters (code points): the game's rename field takes 12
// (SavedDataLimits::UserNameCharacters), and the server holds every client to the same.
inline constexpr int32_t NameCharacters = 12;

enum class NameFault {
    Empty,
    TooLong,
    NotUtf8,
    ControlCharacter,
};

// The name with the spaces around it trimmed, or why it is refused: empty (or only spaces),
// longer than NameCharacters, bytes that are no valid UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included), or a control character (C0, DEL, C1, and the line and
// paragraph separators), any of which would break another player's row.
[[nodiscard]] std::variant<std::string, NameFault> CleanName(std::string_view name);

// Whether the whole text is well-formed UTF-8 (a request body is checked before it is parsed).
[[nodiscard]] bool IsUtf8(std::string_view text);

// One line for the error body.
[[nodiscard]] std::string Describe(NameFault fault);

} // namespace server
