// UTF-8 text: valid characters, counting and cutting by characters, control characters.
#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine {

namespace {

// Reads UTF-8 straight from string views. Utf8SequenceLength alone decides what a valid character
// is, and the other functions walk the text by its answer; CodePointAt checks nothing itself, so
// it may be called only with a length that fits the bytes. A length of 0 means no character starts
// there, and a walk then gives up or moves on by one byte, never by zero, which would loop
// forever.
constexpr uint32_t FirstSurrogate = 0xD800;
constexpr uint32_t LastSurrogate = 0xDFFF;
constexpr uint32_t LastCodePoint = 0x10FFFF;
// The smallest code point each length may encode; anything below is an overlong form, which
// would let one character hide behind several spellings.
constexpr uint32_t SmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// The code point of the valid character at text[at] of the given length.
uint32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length) {
    // Indexed by length, the masks strip the length marker from the lead byte. For 0xC3 0xA9, 0xC3
    // & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
    static constexpr unsigned char LeadBits[] = {0, 0x7Fu, 0x1Fu, 0x0Fu, 0x07u};
    uint32_t point = static_cast<unsigned char>(text[at]) & LeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    }
    return point;
}

// C0, DEL and C1: what a terminal may take for a command rather than a character to show.
bool IsControl(uint32_t point) { return point < 0x20u || (point >= 0x7Fu && point <= 0x9Fu); }

void AppendEscaped(std::string& out, std::string_view text, bool quoting) {
    static constexpr char Hex[] = "0123456789abcdef";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length > 0 && !IsControl(CodePointAt(text, at, length))) {
            // Comparing one byte is enough: the bytes of longer characters are all 0x80 or above
            // and cannot equal a quote or backslash.
            if (quoting && (text[at] == '"' || text[at] == '\\')) {
                out += '\\';
            }
            out.append(text, at, length);
            at += length;
            continue;
        }
        const char c = text[at];
        if (c == '\n' || c == '\r' || c == '\t') {
            out += '\\';
            out += c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
            ++at;
            continue;
        }
        // A byte that starts no character is escaped alone; a C1 character, both its bytes.
        for (const std::size_t end = at + (length == 0 ? 1 : length); at < end; ++at) {
            // Unsigned, because a plain char may be negative and its shifted value would index
            // outside Hex.
            const auto byte = static_cast<unsigned char>(text[at]);
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0Fu];
        }
    }
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80u) {
        return 1;
    }
    std::size_t length = 0;
    if ((lead & 0xE0u) == 0xC0u) {
        length = 2;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4;
    } else {
        return 0;
    }
    // Must come before the loop below, which reads up to length - 1 bytes past the lead. The
    // subtraction cannot wrap, as `at` is below the size here.
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    const uint32_t point = CodePointAt(text, at, length);
    // 0xC0 0xAF decodes to 0x2F, which is below 0x80, so this second spelling of a slash is
    // refused.
    const bool overlong = point < SmallestOfLength[length];
    const bool surrogate = point >= FirstSurrogate && point <= LastSurrogate;
    return overlong || surrogate || point > LastCodePoint ? 0 : length;
}

char32_t Utf8CodePointAt(std::string_view text, std::size_t at) {
    const std::size_t length = Utf8SequenceLength(text, at);
    // The text may hold a real U+FFFD, so this result alone does not prove a bad byte;
    // Utf8SequenceLength tells the two apart.
    return length == 0 ? char32_t{0xFFFD} : static_cast<char32_t>(CodePointAt(text, at, length));
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::size_t CountUtf8Characters(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        const std::size_t length = Utf8SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    return characters;
}

// The result is a view into the caller's bytes and must not outlive them. Asking for more
// characters than there are gives the whole text.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t kept = 0; kept < characters && at < text.size(); ++kept) {
        const std::size_t length = Utf8SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    return text.substr(0, at);
}

std::string StripControlCharacters(std::string_view text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        if (!IsControl(CodePointAt(text, at, length))) {
            // Only whole valid characters are appended, so the bytes on either side of a dropped
            // one cannot join into a new character.
            kept.append(text, at, length);
        }
        at += length;
    }
    return kept;
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string escaped;
    // A lower bound: escapes only lengthen the text, a control byte such as ESC growing from one
    // byte to four.
    escaped.reserve(text.size());
    AppendEscaped(escaped, text, false);
    return escaped;
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    AppendEscaped(quoted, text, true);
    quoted += '"';
    return quoted;
}

} // namespace engine
