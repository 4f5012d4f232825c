// Directions of characters and the visual order of mixed lines: Latin with Arabic either way
// round, digits, emoji and marks in both.
#include "engine/base/TextDirection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using engine::CharacterDirection;

// A run as the text it holds and "L" or "R": a failing case reads as the line does.
std::vector<std::pair<std::string, char>> Shown(std::string_view line) {
    std::vector<std::pair<std::string, char>> shown;
    for (const engine::DirectionalRun& run : engine::VisualRuns(line)) {
        shown.emplace_back(std::string(line.substr(run.begin, run.end - run.begin)),
                           run.rightToLeft ? 'R' : 'L');
    }
    return shown;
}

TEST(TextDirection, CharactersHaveTheirDirection) {
    const std::vector<std::pair<char32_t, CharacterDirection>> cases = {
        {U'A', CharacterDirection::LeftToRight},      {U'\u5F20', CharacterDirection::LeftToRight},
        {U'\u0416', CharacterDirection::LeftToRight}, {U'\u0645', CharacterDirection::RightToLeft},
        {U'\u05D0', CharacterDirection::RightToLeft}, {U'\uFEB3', CharacterDirection::RightToLeft},
        {U'7', CharacterDirection::Number},           {U'\u0663', CharacterDirection::Number},
        {U' ', CharacterDirection::Neutral},          {U'-', CharacterDirection::Neutral},
        {U'\U0001F600', CharacterDirection::Neutral}, {U'\u064E', CharacterDirection::Mark},
        {U'\uFE0F', CharacterDirection::Mark},        {U'\u200D', CharacterDirection::Mark},
        {U'\U0001F3FD', CharacterDirection::Mark},
    };
    for (const auto& [character, expected] : cases) {
        EXPECT_EQ(engine::DirectionOf(character), expected)
            << "U+" << std::hex << static_cast<uint32_t>(character);
    }
}

TEST(TextDirection, LinesAreShownInVisualOrder) {
    using Runs = std::vector<std::pair<std::string, char>>;
    const std::vector<std::pair<std::string, Runs>> cases = {
        {"", {}},
        {"Hello", {{"Hello", 'L'}}},
        {"2024", {{"2024", 'L'}}},
        {"محمد", {{"محمد", 'R'}}},
        // A mark stays with its letter.
        {"مَريم", {{"مَريم", 'R'}}},
        // An Arabic word in a Latin line keeps its place and reads right to left there.
        {"Ali محمد", {{"Ali ", 'L'}, {"محمد", 'R'}}},
        // A Latin word in an Arabic line stands to the left of the Arabic before it.
        {"محمد Ali", {{"Ali", 'L'}, {"محمد ", 'R'}}},
        // Digits read left to right inside Arabic; after Latin they are Latin.
        {"محمد 123", {{"123", 'L'}, {"محمد ", 'R'}}},
        {"Ali 12 محمد", {{"Ali 12 ", 'L'}, {"محمد", 'R'}}},
        // An emoji between two directions takes the line's; after Arabic at the end, Arabic's.
        {"Sam 😀 سارة", {{"Sam 😀 ", 'L'}, {"سارة", 'R'}}},
        {"علي 😀", {{"علي 😀", 'R'}}},
        {"张伟 علي", {{"张伟 ", 'L'}, {"علي", 'R'}}},
        // Three runs in an Arabic line: the Latin word in the middle, read left to right.
        {"علي Bob سارة", {{" سارة", 'R'}, {"Bob", 'L'}, {"علي ", 'R'}}},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Shown(line), expected) << line;
    }
}

TEST(TextDirection, TheFirstStrongLetterGivesTheLineItsDirection) {
    EXPECT_FALSE(engine::IsRightToLeftLine(""));
    EXPECT_FALSE(engine::IsRightToLeftLine("123 !"));
    EXPECT_FALSE(engine::IsRightToLeftLine("Ali محمد"));
    EXPECT_TRUE(engine::IsRightToLeftLine("12 محمد Ali"));
    // A byte that starts no character is passed over, not read as a letter.
    EXPECT_TRUE(engine::IsRightToLeftLine("\xff محمد"));
}

} // namespace
