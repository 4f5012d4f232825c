// UTF-8 text as players type and name things: which bytes make valid characters, counting and
// cutting by characters, and leaving out or escaping control characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length (1 to 4) of the valid UTF-8 character that starts at text[at], or 0 when none
// does: a lone continuation byte, an overlong form, a surrogate (U+D800..U+DFFF), a code point
// past U+10FFFF or a sequence cut short (also by the end of the text).
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

[[nodiscard]] bool IsValidUtf8(std::string_view text);

// The code point of the character that starts at text[at]; U+FFFD, the replacement character,
// when no valid one does.
[[nodiscard]] char32_t Utf8CodePointAt(std::string_view text, std::size_t at);

// Characters are code points; a byte that starts no valid character counts as one, as it
// shows as one replacement mark.
[[nodiscard]] std::size_t CountUtf8Characters(std::string_view text);

// The first `characters` characters of the text, counted as CountUtf8Characters does: never
// cut inside a character.
[[nodiscard]] std::string_view Utf8Prefix(std::string_view text, std::size_t characters);

// The text without its control characters (C0 U+0000..U+001F, DEL U+007F, C1 U+0080..U+009F)
// and without the bytes that start no valid character: what is left is valid UTF-8 that can be
// shown as it is.
[[nodiscard]] std::string StripControlCharacters(std::string_view text);

// The text with those same control characters and bytes written as escapes instead: \n, \r and
// \t by name, anything else byte by byte as \xNN (ESC as \x1b, U+009B as \xc2\x9b). A file name
// or a stray argument quoted in an error line then keeps the line one line, and cannot move
// the terminal's cursor or change its colours. Everything else, backslashes included, is kept.
[[nodiscard]] std::string EscapeControlCharacters(std::string_view text);

// The text in double quotes, escaped as EscapeControlCharacters does, and its own quotes and
// backslashes escaped too, so that "a\nb" and a name with a real line break read apart: how a
// message names a path or anything else the player gave.
[[nodiscard]] std::string Quoted(std::string_view text);

} // namespace engine
