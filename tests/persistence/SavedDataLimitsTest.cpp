// The range of every stored value, and the nearest value in range for one that is not.
#include "persistence/SavedDataLimits.h"

#include "rules/ScoreRules.h"
#include "support/SavedDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t Highest = SavedDataLimits::HighestBestScore;

SavedData WithLevel(int32_t level) { return MakeRecord(true, true, 500, "Ada", 4, level); }
SavedData WithBest(int64_t best) { return MakeRecord(true, true, best, "Ada", 4, 7); }
SavedData WithRank(int32_t rank) { return MakeRecord(true, true, 500, "Ada", rank, 7); }
SavedData WithName(std::string name) { return MakeRecord(true, true, 500, std::move(name), 4, 7); }

std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

struct MendCase {
    const char* name;
    SavedData read;
    SavedData expected;
    // The member the phrase names; none when the record is in range and nothing changes.
    const char* member;
};

TEST(SavedDataLimits, MendsEveryValueOutOfRangeToTheNearestOneInRange) {
    const MendCase cases[] = {
        // The ends of every range are in range.
        {"the lowest level", WithLevel(1), WithLevel(1), nullptr},
        {"the highest level", WithLevel(40), WithLevel(40), nullptr},
        {"no best score yet", WithBest(0), WithBest(0), nullptr},
        {"the highest best score", WithBest(Highest), WithBest(Highest), nullptr},
        {"no rank known yet", WithRank(-1), WithRank(-1), nullptr},
        {"rank 0", WithRank(0), WithRank(0), nullptr},
        {"the last rank there is", WithRank(Int32Max), WithRank(Int32Max), nullptr},
        {"twelve characters", WithName("Ada Lovelace"), WithName("Ada Lovelace"), nullptr},
        {"twelve characters of three bytes", WithName(Repeat("名", 12)), WithName(Repeat("名", 12)), nullptr},
        {"an empty name", WithName(""), WithName(""), nullptr},
        {"a name of blanks", WithName("   "), WithName("   "), nullptr},
        {"the defaults", SavedData::Default(), SavedData::Default(), nullptr},

        {"a negative level", WithLevel(-5), WithLevel(1), "Level"},
        {"level 0 (no Level element)", WithLevel(0), WithLevel(1), "Level"},
        {"the lowest 32-bit level", WithLevel(Int32Min), WithLevel(1), "Level"},
        {"one level past the table", WithLevel(41), WithLevel(40), "Level"},
        {"the highest 32-bit level", WithLevel(Int32Max), WithLevel(40), "Level"},
        {"a negative best score", WithBest(-1), WithBest(0), "BestScore"},
        {"one past the highest best score", WithBest(Highest + 1), WithBest(Highest), "BestScore"},
        {"the score of one game at level 2147483647", WithBest(66'571'993'057), WithBest(Highest),
         "BestScore"},
        {"the highest 64-bit best score", WithBest(Int64Max), WithBest(Highest), "BestScore"},
        {"rank -2", WithRank(-2), WithRank(-1), "Rank"},
        {"the lowest 32-bit rank", WithRank(Int32Min), WithRank(-1), "Rank"},
        {"thirteen characters", WithName("Ada Lovelaces"), WithName("Ada Lovelace"), "UserName"},
        {"a megabyte of name", WithName(std::string(1 << 20, 'x')), WithName(std::string(12, 'x')),
         "UserName"},
        {"cut between characters, not inside one", WithName(Repeat("Ü", 13)), WithName(Repeat("Ü", 12)),
         "UserName"},
        {"a tab, a line feed and a carriage return", WithName("A\tB\nC\rD"), WithName("ABCD"), "UserName"},
        {"a NUL byte", WithName(std::string("A\0B", 3)), WithName("AB"), "UserName"},
        {"DEL and a C1 control character",
         WithName("A\x7F"
                  "B\xC2\x85"
                  "C"),
         WithName("ABC"), "UserName"},
        {"a byte that starts no character",
         WithName("A\xFF"
                  "B"),
         WithName("AB"), "UserName"},
        {"a surrogate in UTF-8",
         WithName("A\xED\xA0\x80"
                  "B"),
         WithName("AB"), "UserName"},
        {"an overlong form",
         WithName("A\xC0\xAF"
                  "B"),
         WithName("AB"), "UserName"},
        // What is left out is not counted: twelve letters behind controls stay whole.
        {"controls, then twelve letters", WithName("\t\t\t\tAda Lovelace"), WithName("Ada Lovelace"),
         "UserName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedData record = c.read;
        int saves = 0;
        record.SetSaveAction([&saves] { ++saves; });
        const std::vector<std::string> mended = SavedDataLimits::Mend(record);
        EXPECT_EQ(record, c.expected);
        if (c.member == nullptr) {
            EXPECT_TRUE(mended.empty()) << mended.front();
            EXPECT_EQ(saves, 0) << "a record in range is not touched";
            continue;
        }
        ASSERT_EQ(mended.size(), 1U);
        EXPECT_NE(mended.front().find(c.member), std::string::npos) << mended.front();
        EXPECT_EQ(mended.front().find(c.read.UserName()), std::string::npos) << "the name is never quoted";
        EXPECT_LT(mended.front().size(), 80U) << mended.front();
    }
}

// Every member out of range at once: each is mended and named, in the record's order.
TEST(SavedDataLimits, NamesEveryMendedMember) {
    SavedData record = MakeRecord(false, true, -40, std::string(20, '\n') + std::string(20, 'n'), -7, 99);
    const std::vector<std::string> mended = SavedDataLimits::Mend(record);
    EXPECT_EQ(record, MakeRecord(false, true, 0, std::string(12, 'n'), -1, 40));
    ASSERT_EQ(mended.size(), 5U);
    EXPECT_EQ(mended[0], "Level 99 is read as 40");
    EXPECT_EQ(mended[1], "BestScore -40 is read as 0");
    EXPECT_EQ(mended[2], "Rank -7 is read as -1");
    EXPECT_NE(mended[3].find("control characters"), std::string::npos) << mended[3];
    EXPECT_EQ(mended[4], "UserName of 20 characters is cut to 12");
}

// The saved data's limits are read off these rules: a change of the rules that moves them shows
// here. The highest stored level is the last whose need fits the 32-bit need (the next one's is
// held at the top of the range), and the best wave of the highest best score is the sixth of a
// turn clearing four rows at that level.
TEST(SavedDataLimits, ComeFromTheLevelTable) {
    const int32_t highest = SavedDataLimits::HighestLevel;
    EXPECT_EQ(rules::ScoreRules::NeededLevelExpAtStart(highest), 1'474'311'040);
    EXPECT_EQ(rules::ScoreRules::NeededLevelExpAtStart(highest + 1), Int32Max);
    EXPECT_EQ(rules::ScoreRules::AddedScore(4, highest, 6), SavedDataLimits::BestWavePoints);
    EXPECT_EQ(rules::ScoreRules::NeededLevelExpAtStart(SavedDataLimits::LowestLevel),
              rules::ScoreRules::LevelBaseExperience);
}

} // namespace
