// Names as the server takes them: trimmed, at most 12 characters, valid UTF-8, no control
// characters.
#include "server/PlayerName.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using server::NameFault;

TEST(PlayerName, CleanedOrRefusedWithItsFault) {
    struct Case {
        std::string name;
        std::variant<std::string, NameFault> expected;
    };
    const Case cases[] = {
        {"Ann", std::string("Ann")},
        {"  Ann Lee  ", std::string("Ann Lee")},
        {"", NameFault::Empty},
        {"   ", NameFault::Empty},
        {"twelve chars", std::string("twelve chars")},
        {"thirteen char", NameFault::TooLong},
        // 12 characters of two, three and four bytes: counted in characters, not bytes.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         std::string("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
                     "\xa9\xc3\xa9")},
        {"\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f", std::string("\xe6\x98\x9f\xe6\x98\x9f\xe6\x98\x9f")},
        {"\xf0\x9f\x8c\x9f ok", std::string("\xf0\x9f\x8c\x9f ok")},
        // Spaces around a long name do not count against it.
        {"   twelve chars   ", std::string("twelve chars")},
        {std::string(10000, 'a'), NameFault::TooLong},
        {"bad\xff", NameFault::NotUtf8},
        {"\xc0\xaf", NameFault::NotUtf8},         // overlong '/'
        {"\xed\xa0\x80", NameFault::NotUtf8},     // a surrogate
        {"\xf4\x90\x80\x80", NameFault::NotUtf8}, // past U+10FFFF
        {"\xe6\x98", NameFault::NotUtf8},         // cut short
        {"a\nb", NameFault::ControlCharacter},
        {std::string("a\0b", 3), NameFault::ControlCharacter},
        {"a\x7f", NameFault::ControlCharacter},
        {"a\xc2\x85", NameFault::ControlCharacter},     // NEL (C1)
        {"a\xe2\x80\xa8", NameFault::ControlCharacter}, // line separator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server::CleanName(c.name), c.expected)
            << "name of " << c.name.size() << " bytes: " << c.name;
    }
}

TEST(PlayerName, WholeTextUtf8) {
    EXPECT_TRUE(server::IsUtf8(""));
    EXPECT_TRUE(server::IsUtf8("{\"name\": \"\xe6\x98\x9f\"}"));
    EXPECT_FALSE(server::IsUtf8("{\"name\": \"\xe6\x98\"}"));
}

} // namespace
