// The record's defaults, its zero values, and its write-through setters.
#include "persistence/SavedData.h"

#include "support/SavedDataTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// MakeRecord takes its arguments in the order SoundBGMOn, SoundSFXOn, BestScore, UserName, Rank,
// Level. A new installation thus has rank -1 and level 1, while the bare constructor gives 0 for
// both; the reader of stored text relies on those zeros for missing elements.
TEST(SavedData, DefaultHoldsTheNewInstallationValuesAndTheConstructorZeros) {
    EXPECT_EQ(SavedData::Default(), MakeRecord(true, true, 0, "You", -1, 1));
    EXPECT_EQ(SavedData(), MakeRecord(false, false, 0, "", 0, 0));
}

struct SetterCase {
    const char* name;
    std::function<void(SavedData&)> assign;
    std::function<bool(const SavedData&)> holdsNewValue;
};

// Every setter stores its value first and then runs every action in the order attached, also
// when the value is the one already held.
TEST(SavedData, EverySetterStoresThenRunsAllSaveActionsInOrder) {
    // Each value differs from the one Default() holds, such as rank 7 against -1, so holdsNewValue
    // is false until the setter has stored it.
    const SetterCase cases[] = {
        {"SoundBGMOn", [](SavedData& r) { r.SetSoundBGMOn(false); },
         [](const SavedData& r) { return !r.SoundBGMOn(); }},
        {"SoundSFXOn", [](SavedData& r) { r.SetSoundSFXOn(false); },
         [](const SavedData& r) { return !r.SoundSFXOn(); }},
        {"BestScore", [](SavedData& r) { r.SetBestScore(std::numeric_limits<int64_t>::max()); },
         [](const SavedData& r) { return r.BestScore() == std::numeric_limits<int64_t>::max(); }},
        {"UserName", [](SavedData& r) { r.SetUserName("Ada"); },
         [](const SavedData& r) { return r.UserName() == "Ada"; }},
        {"Rank", [](SavedData& r) { r.SetRank(7); }, [](const SavedData& r) { return r.Rank() == 7; }},
        {"Level", [](SavedData& r) { r.SetLevel(12); }, [](const SavedData& r) { return r.Level() == 12; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavedData record = SavedData::Default();
        std::vector<std::string> calls;
        // The action reads the record by reference in the middle of the setter call, so running
        // actions before storing would log "first saw old".
        record.SetSaveAction(
            [&] { calls.push_back(c.holdsNewValue(record) ? "first saw new" : "first saw old"); });
        record.SetSaveAction([&] { calls.push_back("second"); });

        c.assign(record);
        EXPECT_EQ(calls, (std::vector<std::string>{"first saw new", "second"}));
        c.assign(record);
        // Two actions times two assignments make 4 entries.
        EXPECT_EQ(calls.size(), 4U) << "assigning the same value stores again";
    }
}

TEST(SavedData, CopiesTakeTheValuesButNotTheSaveActions) {
    SavedData live = MakeRecord(false, true, 5, "Ada", 3, 2);
    int saves = 0;
    live.SetSaveAction([&] { ++saves; });

    SavedData copy = live;
    EXPECT_EQ(copy, live);
    copy.SetLevel(9);
    EXPECT_EQ(saves, 0);

    // Assigning values into the live record keeps its own action.
    live = SavedData::Default();
    // The live record has an action and the fresh one has none, so equality compares the values
    // alone.
    EXPECT_EQ(live, SavedData::Default());
    // Assigning a whole record runs no action; only the setter call below raises the count to 1.
    EXPECT_EQ(saves, 0);
    live.SetRank(4);
    EXPECT_EQ(saves, 1);
}

} // namespace
