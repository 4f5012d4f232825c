/*
 * Checks that a leaderboard account kept in a settings store is found again only for the server
 * address it was kept with. The store sits in a temporary folder, so closing it and opening a
 * second one on that folder shows what reached the disk. Both tests go through Keep and Find, and
 * look at the raw value under Key to see what was written.
 */
#include "app/LeaderboardAccount.h"

#include "engine/storage/SqliteSettingsStore.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Url = "http://127.0.0.1:8765";
const app::LeaderboardAccount Account{"4f1c2a", "9e8d7c6b5a493827"};

TEST(LeaderboardAccount, IsKeptForItsServerEncipheredAndSurvivesReopening) {
    const TemporaryDirectory folder;
    {
        engine::SqliteSettingsStore store(folder.Path());
        EXPECT_FALSE(app::LeaderboardAccounts::Find(store, Url));
        ASSERT_TRUE(app::LeaderboardAccounts::Keep(store, Url, Account));
        // Neither the token nor the id stands in the stored value.
        const std::string stored = store.GetString(app::LeaderboardAccounts::Key);
        EXPECT_EQ(stored.find(Account.token), std::string::npos);
        EXPECT_EQ(stored.find(Account.playerId), std::string::npos);
    }
    engine::SqliteSettingsStore reopened(folder.Path());
    EXPECT_EQ(app::LeaderboardAccounts::Find(reopened, Url), Account);
    // Another server's account is not this one's.
    EXPECT_FALSE(app::LeaderboardAccounts::Find(reopened, "http://127.0.0.1:9"));
    const app::LeaderboardAccount other{"77", "aa"};
    ASSERT_TRUE(app::LeaderboardAccounts::Keep(reopened, "http://127.0.0.1:9", other));
    EXPECT_EQ(app::LeaderboardAccounts::Find(reopened, "http://127.0.0.1:9"), other);
    // All servers share the one Key, so keeping the second server's account has replaced the
    // first.
    EXPECT_FALSE(app::LeaderboardAccounts::Find(reopened, Url));
}

TEST(LeaderboardAccount, DamagedOrUnfitValuesAreNoAccount) {
    const TemporaryDirectory folder;
    engine::SqliteSettingsStore store(folder.Path());
    for (const std::string damaged : {"", "not base64 at all!", "QUJD"}) {
        store.SetString(app::LeaderboardAccounts::Key, damaged);
        EXPECT_FALSE(app::LeaderboardAccounts::Find(store, Url)) << damaged;
    }
    // Keep refuses an empty id and a line break in the token; below, it also refuses one in the
    // address.
    for (const app::LeaderboardAccount& unfit :
         {app::LeaderboardAccount{"", "t"}, app::LeaderboardAccount{"id", "to\nken"}}) {
        EXPECT_FALSE(app::LeaderboardAccounts::Keep(store, Url, unfit));
    }
    EXPECT_FALSE(app::LeaderboardAccounts::Keep(store, "http://a\nb", Account));
    // The last damaged value from the first loop is still there, so a refused Keep writes nothing.
    EXPECT_EQ(store.GetString(app::LeaderboardAccounts::Key), "QUJD");
}

} // namespace
