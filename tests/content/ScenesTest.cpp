// The scene registry on the headless engine: the game scene's sound manager holds every clip of
// the clip table, and the run-long managers and the music carry on from the home scene through a
// game and back, one of each for the whole run.
#include "game/GameFixture.h"

#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using content::SoundLibrary;
using gametest::Content;
using gametest::GameRun;
using platform::AudioRecord;

namespace {

// Checks the real scenes through a GameRun kept in a temporary folder. One test compares the clip
// fields of the game scene's sound manager with the sound library; the other plays from home into
// a game and back, then compares manager addresses, root objects and the audio records with what a
// single unbroken run should leave. NamesOf turns clips into names so that a mismatch prints
// readably.
std::vector<std::string> NamesOf(const std::vector<SoundManager::Clip>& clips) {
    std::vector<std::string> names;
    for (const SoundManager::Clip& clip : clips) {
        // An unset clip becomes a visible entry instead of a null dereference, and the list keeps
        // its length and order.
        names.push_back(clip ? clip->name : "(none)");
    }
    return names;
}

int32_t RootsNamed(engine::Engine& engine, const std::string& name) {
    int32_t count = 0;
    for (const engine::SceneObject* root : engine.GetRootObjects()) {
        // Objects already asked to be destroyed may still be among the roots, so they are left out
        // of the count.
        count += root->GetName() == name && !root->IsDestroyRequested() ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(Scenes, TheGameScenesSoundManagerHoldsEveryClipOfTheClipTable) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    engine::SceneManager::LoadSceneNow(content::Scenes::Game);
    run.headless.StepFrame();
    const SoundManager& sound = SoundManager::Instance();
    // Each row pairs a pointer to a clip field with its library name, so one loop can check them
    // all and name the row that fails.
    const std::vector<std::pair<SoundManager::Clip SoundManager::*, std::string_view>> fields = {
        {&SoundManager::backgroundMusicClip, SoundLibrary::BackgroundMusic},
        {&SoundManager::moveABlockSFXClip, SoundLibrary::Move},
        {&SoundManager::blocksFallSFXClip, SoundLibrary::Fall},
        {&SoundManager::blockHasRainbowComboSFXClip, SoundLibrary::RainbowCombo},
        {&SoundManager::buttonClickSFXClip, SoundLibrary::ButtonClick},
        {&SoundManager::levelUpSFXClip, SoundLibrary::LevelUp},
        {&SoundManager::reachHighScoreSFXClip, SoundLibrary::NewBest},
        {&SoundManager::scoreUpdateSFXClip, SoundLibrary::ScoreTick},
        {&SoundManager::openAskToContinuePopUpSFXClip, SoundLibrary::ContinueOffer},
        {&SoundManager::gameOverSFXClip, SoundLibrary::GameOver},
    };
    for (const auto& [field, name] : fields) {
        EXPECT_EQ(sound.*field, Content().sounds->Get(name)) << name;
    }
    EXPECT_EQ(NamesOf(sound.blocksCombosSFXClips),
              (std::vector<std::string>{"Combo/1", "Combo/2", "Combo/3", "Combo/4", "Combo/5", "Combo/6"}));
    // The calls start at 2 while the combo sounds start at 1, so this list has five entries and
    // its index 0 holds ComboCall/2.
    EXPECT_EQ(NamesOf(sound.blocksCombosSpeakingSFXClips),
              (std::vector<std::string>{"ComboCall/2", "ComboCall/3", "ComboCall/4", "ComboCall/5",
                                        "ComboCall/6"}));
}

TEST(Scenes, TheRunLongManagersAndTheMusicCarryOnFromHomeThroughAGameAndBack) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    // The addresses are taken before the first scene change; the same four after the round trip
    // mean that no manager was replaced on the way.
    const SoundManager* sound = &SoundManager::Instance();
    const AdmobController* ads = &AdmobController::Instance();
    const GoogleServicesController* games = &GoogleServicesController::Instance();
    const PlayerPrefsManager* prefs = &PlayerPrefsManager::Instance();
    run.headless.StepSeconds(1.0);
    run.Tap("Canvas", "PlayButton");
    run.FinishTransition();
    // Proves that the tap really led into the game; without it the test could pass without ever
    // leaving home.
    ASSERT_NE(GameRun::Scene(), nullptr);
    run.headless.StepSeconds(1.0);
    engine::SceneManager::LoadScene(content::Scenes::Home);
    run.headless.StepSeconds(1.0);

    EXPECT_EQ(&SoundManager::Instance(), sound);
    EXPECT_EQ(&AdmobController::Instance(), ads);
    EXPECT_EQ(&GoogleServicesController::Instance(), games);
    EXPECT_EQ(&PlayerPrefsManager::Instance(), prefs);
    // Equal addresses alone would not reveal a leftover duplicate beside the registered manager,
    // so the root objects are counted too.
    for (const char* name : {"SoundManager", "AdmobController", "GoogleServicesController"}) {
        EXPECT_EQ(RootsNamed(run.headless.GetEngine(), name), 1) << name;
    }
    std::vector<AudioRecord> started;
    for (const AudioRecord& record : run.headless.GetAudio().Records()) {
        if (record.kind == AudioRecord::Kind::Started && record.clipName == SoundLibrary::BackgroundMusic) {
            started.push_back(record);
        }
        if (record.clipName == SoundLibrary::BackgroundMusic) {
            // Checked on every music record, because a stop anywhere on the way would break the
            // carry-on even if the music played at the end.
            EXPECT_NE(record.kind, AudioRecord::Kind::Stopped);
        }
    }
    // A restart in either scene would add a second record. Being an assertion, it also ends the
    // test before started[0] is read from an empty list.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].loop);
}
