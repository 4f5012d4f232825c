// UTF-8 checks: which byte sequences are characters, counting and cutting by characters,
// and leaving out or escaping control characters.
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

// The bytes as hexadecimal, so that a failing case reads.
std::string Hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        // A plain char may be signed; without the cast a byte such as 0xC3 could be negative and
        // index before the digits. As unsigned it splits into 12 and 3, giving "C3".
        const auto byte = static_cast<unsigned char>(c);
        hex += hex.empty() ? "" : " ";
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0Fu];
    }
    return hex;
}

// Each sequence is measured alone and again behind valid text. Only the character at the given
// offset decides the length, while IsValidUtf8 judges all the bytes.
TEST(Utf8, ValidityOfOneSequence) {
    struct SequenceCase {
        const char* name;
        // A string rather than a char pointer, so that the NUL case, written with the s suffix,
        // keeps its zero byte.
        std::string bytes;
        std::size_t length; // of the character at the start; 0 when none starts there
    };
    // The cases stand on both sides of each limit. E0 9F BF would decode to U+07FF, which fits in
    // two bytes, so it is overlong, while E0 A0 80 is U+0800 and the first true 3-byte form. In
    // the same way ED 9F is followed by the surrogates at ED A0, and F4 8F ends the range that F4
    // 90 would pass.
    const SequenceCase cases[] = {
        {"1 byte: A", "A", 1},
        {"1 byte: NUL", "\0"s, 1},
        {"1 byte: DEL", "\x7F", 1},
        {"2 bytes: U+0080, the first", "\xC2\x80", 2},
        {"2 bytes: U+00E9", "\xC3\xA9", 2},
        {"2 bytes: U+07FF, the last", "\xDF\xBF", 2},
        {"3 bytes: U+0800, the first", "\xE0\xA0\x80", 3},
        {"3 bytes: U+20AC", "\xE2\x82\xAC", 3},
        {"3 bytes: U+D7FF, before the surrogates", "\xED\x9F\xBF", 3},
        {"3 bytes: U+E000, after the surrogates", "\xEE\x80\x80", 3},
        {"3 bytes: U+FFFF, the last", "\xEF\xBF\xBF", 3},
        {"4 bytes: U+10000, the first", "\xF0\x90\x80\x80", 4},
        {"4 bytes: U+1F3B2", "\xF0\x9F\x8E\xB2", 4},
        {"4 bytes: U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", 4},
        {"overlong 2 bytes: '/'", "\xC0\xAF", 0},
        {"overlong 2 bytes: U+007F", "\xC1\xBF", 0},
        {"overlong 3 bytes: '/'", "\xE0\x80\xAF", 0},
        {"overlong 3 bytes: U+07FF", "\xE0\x9F\xBF", 0},
        {"overlong 4 bytes: '/'", "\xF0\x80\x80\xAF", 0},
        {"overlong 4 bytes: U+FFFF", "\xF0\x8F\xBF\xBF", 0},
        {"surrogate U+D800", "\xED\xA0\x80", 0},
        {"surrogate U+DBFF", "\xED\xAF\xBF", 0},
        {"surrogate U+DC00", "\xED\xB0\x80", 0},
        {"surrogate U+DFFF", "\xED\xBF\xBF", 0},
        {"a surrogate pair spelt as two", "\xED\xA0\xBC\xED\xBE\xB2", 0},
        {"U+110000, past the last", "\xF4\x90\x80\x80", 0},
        {"lead F5", "\xF5\x80\x80\x80", 0},
        {"lead F7, U+1FFFFF", "\xF7\xBF\xBF\xBF", 0},
        {"a 5-byte form", "\xF8\x88\x80\x80\x80", 0},
        {"lead FE", "\xFE", 0},
        {"lead FF", "\xFF", 0},
        {"a lone continuation byte", "\x80", 0},
        {"a lone last continuation byte", "\xBF", 0},
        {"2 bytes cut short", "\xC3", 0},
        {"3 bytes cut short", "\xE2\x82", 0},
        {"4 bytes cut short", "\xF0\x9F\x8E", 0},
        {"4 bytes cut short by a letter",
         "\xF0\x9F\x8E"
         "A",
         0},
        {"3 bytes cut short by a new lead", "\xE2\x82\xC3\xA9", 0},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + Hex(c.bytes));
        EXPECT_EQ(engine::Utf8SequenceLength(c.bytes, 0), c.length);
        // The bytes are valid as a whole only when the one character uses them all. No case is
        // empty, so a length of 0 always means invalid here.
        const bool whole = c.length == c.bytes.size();
        EXPECT_EQ(engine::IsValidUtf8(c.bytes), whole);
        // The same bytes behind text that is valid start at the same verdict.
        const std::string behind = "ab\xC3\xA9" + c.bytes;
        // Offset 4 is in bytes: a, b and the two bytes of U+00E9. A length check that forgot the
        // offset would take a cut-short sequence for a whole one.
        EXPECT_EQ(engine::Utf8SequenceLength(behind, 4), c.length);
        EXPECT_EQ(engine::IsValidUtf8(behind), whole);
    }
    EXPECT_TRUE(engine::IsValidUtf8(""));
    // An offset equal to the size is allowed and gives 0, so a caller can tell the end of the text
    // without reading past it.
    EXPECT_EQ(engine::Utf8SequenceLength("ab", 2), 0u) << "past the end";
}

TEST(Utf8, CountsAndCutsWholeCharacters) {
    // The limit and the count are in characters, not bytes; kept is the exact prefix expected.
    struct CutCase {
        const char* name;
        std::string text;
        std::size_t characters;
        std::size_t limit;
        std::string kept;
    };
    const std::string dice = "\xF0\x9F\x8E\xB2"; // U+1F3B2, 4 bytes
    // Some literals are split in two because a hexadecimal escape takes every hex digit after it:
    // written together, \x80 and B would be read as one escape.
    const CutCase cases[] = {
        {"empty", "", 0, 3, ""},
        {"ASCII", "Player", 6, 3, "Pla"},
        {"a limit of nothing", "Player", 6, 0, ""},
        {"a limit past the end", "Player", 6, 12, "Player"},
        {"2 and 3 bytes",
         "\xC3\xB6\xE2\x82\xAC"
         "A",
         3, 2, "\xC3\xB6\xE2\x82\xAC"},
        {"before a 4-byte character", "a" + dice + "b", 3, 1, "a"},
        // The fifth byte, inside the character, would be a byte cut's end; the cut keeps the whole.
        {"across a 4-byte character", "a" + dice + "b", 3, 2, "a" + dice},
        {"two 4-byte characters", dice + dice, 2, 1, dice},
        {"a broken byte counts as one",
         "a\x80"
         "b",
         3, 2, "a\x80"},
        {"a cut-short lead at the end", "ab\xF0\x9F", 4, 3, "ab\xF0"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + Hex(c.text));
        // Counting must get past broken input: a byte that starts no character counts as one and
        // the next byte is tried. In "ab" followed by F0 9F the lead has no full sequence, so both
        // bytes count singly and the total is 4.
        EXPECT_EQ(engine::CountUtf8Characters(c.text), c.characters);
        // The cut uses the same steps as the count, so a limit of 3 on that text keeps a, b and
        // F0. The prefix of broken text can therefore be broken too: Utf8Prefix does not repair
        // it.
        EXPECT_EQ(engine::Utf8Prefix(c.text, c.limit), c.kept);
    }
}

// Controls are removed by character and invalid input by byte. U+0080 is the valid pair C2 80 and
// must go as a pair, while C2 A0 shares its lead and stays.
TEST(Utf8, StripsControlCharactersAndInvalidBytes) {
    struct StripCase {
        const char* name;
        std::string text;
        std::string kept;
    };
    const StripCase cases[] = {
        {"plain text stays", "Player One", "Player One"},
        {"every size of character stays", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB2"},
        {"C0: tab, new line, NUL, escape", "\tOne\n\0Two\x1B"s, "OneTwo"},
        {"DEL",
         "A\x7F"
         "B",
         "AB"},
        {"C1: U+0080 and U+009F",
         "A\xC2\x80"
         "B\xC2\x9F",
         "AB"},
        {"U+00A0 after C1 stays",
         "A\xC2\xA0"
         "B",
         "A\xC2\xA0"
         "B"},
        {"a surrogate",
         "A\xED\xA0\x80"
         "B",
         "AB"},
        {"an overlong '/'",
         "A\xC0\xAF"
         "B",
         "AB"},
        {"an overlong 3-byte form",
         "A\xE0\x80\xAF"
         "B",
         "AB"},
        {"past U+10FFFF",
         "A\xF4\x90\x80\x80"
         "B",
         "AB"},
        {"a character cut short by the end", "AB\xF0\x9F\x8E", "AB"},
        {"a lone continuation byte",
         "\x80"
         "A",
         "A"},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + Hex(c.text));
        // None of the bytes in F4 90 80 80 starts a character, so all four are dropped one after
        // another and only "AB" is left.
        const std::string kept = engine::StripControlCharacters(c.text);
        EXPECT_EQ(kept, c.kept) << Hex(kept);
        // Whatever came in, the result must be valid UTF-8, since dropping bytes must not leave
        // half a character behind.
        EXPECT_TRUE(engine::IsValidUtf8(kept));
    }
}

// What an error line shows of a name: one line, nothing a terminal would obey, and every
// byte of the name still there to read.
TEST(Utf8, EscapesControlCharactersAndInvalidBytes) {
    // Escaped is the bare text; quoted is the same name between quotation marks, where backslashes
    // and quotes need escaping as well.
    struct EscapeCase {
        const char* name;
        std::string text;
        std::string escaped;
        std::string quoted;
    };
    const EscapeCase cases[] = {
        {"plain text stays", "saves/one", "saves/one", R"("saves/one")"},
        {"characters past ASCII stay", "caf\xC3\xA9/\xF0\x9F\x8E\xB2", "caf\xC3\xA9/\xF0\x9F\x8E\xB2",
         "\"caf\xC3\xA9/\xF0\x9F\x8E\xB2\""},
        {"line breaks and tabs by name", "a\nb\r\tc", R"(a\nb\r\tc)", R"("a\nb\r\tc")"},
        {"escape, NUL and DEL as bytes", "\x1B[2J\0x\x7F"s, R"(\x1b[2J\x00x\x7f)", R"("\x1b[2J\x00x\x7f")"},
        {"a C1 control (CSI) as its two bytes",
         "a\xC2\x9B"
         "2J",
         R"(a\xc2\x9b2J)", R"("a\xc2\x9b2J")"},
        {"bytes that start no character", "a\xFF\xC3", R"(a\xff\xc3)", R"("a\xff\xc3")"},
        {"backslashes and quotes are kept, and escaped in quotes", R"(a\n"b")", R"(a\n"b")",
         R"("a\\n\"b\"")"},
        {"empty", "", "", R"("")"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + Hex(c.text));
        EXPECT_EQ(engine::EscapeControlCharacters(c.text), c.escaped);
        // Quoted has to double a backslash already in the text, or a name holding a backslash and
        // an n would look like one holding a line break. The bare form leaves it alone, so there
        // the two look the same.
        EXPECT_EQ(engine::Quoted(c.text), c.quoted);
        // Once escaped, a second pass changes nothing: a message may be escaped again whole.
        EXPECT_EQ(engine::EscapeControlCharacters(c.escaped), c.escaped);
    }
}

TEST(Utf8, ReadsTheCodePointOfEachCharacter) {
    struct Case {
        std::string_view text;
        // A byte offset, not a character index; it is expected to be where a character starts.
        std::size_t at;
        char32_t expected;
    };
    const Case cases[] = {
        {"A", 0, U'A'},
        {"\xC3\xAB", 0, U'\u00EB'},             // e with diaeresis, 2 bytes
        {"x\xE5\xBC\xA0", 1, U'\u5F20'},        // a CJK character, 3 bytes, after a letter
        {"\xF0\x9F\x98\x80", 0, U'\U0001F600'}, // an emoji, 4 bytes
        {"\xED\xA0\x80", 0, U'\uFFFD'},         // a surrogate: no character
        {"\xF0\x9F\x98", 0, U'\uFFFD'},         // cut short
        {"\x80", 0, U'\uFFFD'},                 // a lone continuation byte
    };
    // The value is put together from the payload bits: E5 BC A0 gives 5, 3C and 20 in hexadecimal,
    // and 0x5000 + 0xF00 + 0x20 is U+5F20. Where no valid character starts, the answer is the
    // replacement character U+FFFD.
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Utf8CodePointAt(c.text, c.at), c.expected) << Hex(c.text);
    }
}

} // namespace
