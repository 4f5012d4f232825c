// The saved-data manager: one load per run across scene loads, from the store the engine was given.
#include "persistence/PlayerPrefsManager.h"

#include "engine/core/SceneManager.h"
#include "engine/storage/Settings.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/RecordingSettingsStore.h"
#include "support/SavedDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::Handle;
using engine::HeadlessEngine;
using engine::SceneManager;
using engine::SceneObject;

namespace {

using Writes = std::vector<std::pair<std::string, std::string>>;

// Runs the saved-data manager in a headless engine and compares the exact entries read from and
// written to the settings store. EntryOf builds the expected entry by serializing a record and
// encrypting it under the default passphrase. Comparing such texts works only because the same
// record and passphrase give the same entry each time. Tests that need existing data put an entry
// in the store before the first call to Instance, since the record is loaded once and then kept.
std::string EntryOf(const SavedData& record) {
    return XMLHelper::Encrypt(XMLHelper::Serialize(record), XMLHelper::DefaultPassphrase);
}

// The engine runs on a recording store; the default passphrase is in force.
class PlayerPrefsManagerTest : public testing::Test {
protected:
    // The members are already initialized when this body runs, so the engine exists and the store
    // can be handed to it.
    PlayerPrefsManagerTest() { engine::Settings::SetStore(settings); }

    // Declared before the engine so that the variable is in place before the engine starts and is
    // restored only after it has gone.
    const ScopedEnvironment _defaultPassphrase{XMLHelper::PassphraseVariable, nullptr};
    HeadlessEngine headless;
    std::shared_ptr<RecordingSettingsStore> settings = std::make_shared<RecordingSettingsStore>();
};

TEST_F(PlayerPrefsManagerTest, LoadsOnceARunWhileEveryScenesOwnManagerGoes) {
    const SavedData stored = MakeRecord(true, false, 300, "Ada", 5, 4);
    settings->SetString(PlayerPrefsManager::dataKey, EntryOf(stored));
    // Putting the entry in place was recorded as a write too. Clearing the list leaves only what
    // the manager itself writes.
    settings->writes.clear();
    // Both scenes hold a manager, as scene data does; only the first one is ever used.
    for (const char* scene : {"Home", "Game"}) {
        SceneManager::RegisterScene(
            scene, [] { SceneObject::Create("PlayerPrefsManager")->AddComponent<PlayerPrefsManager>(); });
    }
    SceneManager::LoadSceneNow("Home");
    PlayerPrefsManager& first = PlayerPrefsManager::Instance();
    SavedData* record = &first.savedData();
    // The handle tells whether the manager still exists after the scene loads. It is asserted
    // before its pointer is used, as a plain reference could not show that.
    const Handle<PlayerPrefsManager> firstHandle(&first);
    for (const char* scene : {"Game", "Home", "Game"}) {
        SceneManager::LoadSceneNow(scene);
        headless.StepFrame();
    }
    ASSERT_TRUE(firstHandle);
    EXPECT_EQ(&PlayerPrefsManager::Instance(), firstHandle.Get());
    EXPECT_EQ(&PlayerPrefsManager::Instance().savedData(), record) << "never replaced after load";
    EXPECT_EQ(*record, stored);
    EXPECT_EQ(settings->reads, (std::vector<std::string>{"GlowTileCascade"})) << "one read in the run";
    EXPECT_TRUE(settings->writes.empty()) << "loading writes nothing";
    int managers = 0;
    // Four scene loads each added a manager, so a count of one shows that the three later ones are
    // gone.
    for (const SceneObject* root : headless.GetEngine().GetRootObjects()) {
        managers += root->GetComponent<PlayerPrefsManager>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);
}

TEST_F(PlayerPrefsManagerTest, FirstRunStoresTheDefaultsAtOnceAndEveryAssignmentStores) {
    // No scene is loaded here, so asking for the instance is enough to create the manager and load
    // its record.
    SavedData& record = PlayerPrefsManager::Instance().savedData();
    EXPECT_EQ(record, SavedData::Default());
    EXPECT_EQ(settings->writes, (Writes{{"GlowTileCascade", DefaultRecordEntry}}))
        << "stored before any frame or change";

    record.SetSoundBGMOn(false);
    record.SetSoundBGMOn(false); // the same value is stored again
    // Each write holds the whole record, so the expected entry has the default values with only
    // the music flag turned off.
    const std::string changed = EntryOf(MakeRecord(false, true, 0, "You", -1, 1));
    EXPECT_EQ(settings->writes, (Writes{{"GlowTileCascade", DefaultRecordEntry},
                                        {"GlowTileCascade", changed},
                                        {"GlowTileCascade", changed}}));
    EXPECT_TRUE(SavedData::Default().SoundBGMOn()) << "the defaults themselves never change";
}

TEST_F(PlayerPrefsManagerTest, AManagerAskedForBeforeItsAwakeHasItsRecordAndLoadsOnlyOnce) {
    settings->SetString(PlayerPrefsManager::dataKey, EntryOf(MakeRecord(false, false, 9, "Bo", 2, 3)));
    // Starts at 0, and the default level is 1, so a 3 can come only from the stored record.
    int32_t levelSeenWhileBuilding = 0;
    SceneManager::RegisterScene("Home", [&levelSeenWhileBuilding] {
        SceneObject::Create("PlayerPrefsManager")->AddComponent<PlayerPrefsManager>();
        // Another piece of scene data reads the record while the scene is still being built.
        levelSeenWhileBuilding = PlayerPrefsManager::Instance().savedData().Level();
    });
    // This scene adds no manager, so the instance found after loading it must be the one from
    // Home.
    SceneManager::RegisterScene("Game", [] {});
    SceneManager::LoadSceneNow("Home");
    SceneManager::LoadSceneNow("Game");
    EXPECT_EQ(levelSeenWhileBuilding, 3);
    EXPECT_TRUE(PlayerPrefsManager::HasInstance()) << "it survived the next scene load";
    EXPECT_EQ(PlayerPrefsManager::Instance().savedData().BestScore(), 9);
    EXPECT_EQ(settings->reads.size(), 1u);
}

TEST_F(PlayerPrefsManagerTest, AnUnreadableEntryIsKeptAndTheGameGoesOnFromTheDefaults) {
    const std::string unreadable = "this is not what the game stores";
    settings->SetString(PlayerPrefsManager::dataKey, unreadable);
    settings->writes.clear();
    // The message about the entry appears while the record loads, so the capture encloses just the
    // first call to Instance.
    testing::internal::CaptureStderr();
    SavedData& record = PlayerPrefsManager::Instance().savedData();
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    EXPECT_EQ(record, SavedData::Default());
    // The order matters: the unreadable text is copied aside before the defaults replace it, so a
    // run that stops between the two writes has not lost it.
    EXPECT_EQ(settings->writes,
              (Writes{{"GlowTileCascade.unreadable", unreadable}, {"GlowTileCascade", DefaultRecordEntry}}));
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1) << diagnostics;
    record.SetLevel(2);
    EXPECT_EQ(settings->GetString("GlowTileCascade"), EntryOf(MakeRecord(true, true, 0, "You", -1, 2)));
    EXPECT_EQ(settings->GetString("GlowTileCascade.unreadable"), unreadable) << "never overwritten";
}

// Stands outside the fixture because the fixture's constructor would give the engine a store.
TEST(PlayerPrefsManager, WithoutAGivenStoreTheEngineKeepsTheRecordInMemory) {
    const ScopedEnvironment defaultPassphrase(XMLHelper::PassphraseVariable, nullptr);
    HeadlessEngine headless;
    PlayerPrefsManager::Instance().savedData().SetUserName("Cy");
    EXPECT_EQ(engine::Settings::Store().GetString(PlayerPrefsManager::dataKey),
              EntryOf(MakeRecord(true, true, 0, "Cy", -1, 1)));
}

} // namespace
