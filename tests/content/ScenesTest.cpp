// The scene data on the headless engine: the demo scene's sound manager holds every clip of the
// clip table from the sound library, and its music starts and loops.
#include "content/Scenes.h"

#include "audio/SoundManager.h"
#include "engine/SceneManager.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using content::Scenes;
using content::SoundLibrary;
using platform::AudioRecord;

namespace {

const content::SceneContent& Content() {
    static const content::SceneContent made{std::make_shared<const content::ArtLibrary>(),
                                            std::make_shared<const SoundLibrary>()};
    return made;
}

std::vector<std::string> NamesOf(const std::vector<SoundManager::Clip>& clips) {
    std::vector<std::string> names;
    for (const SoundManager::Clip& clip : clips) {
        names.push_back(clip ? clip->name : "(none)");
    }
    return names;
}

} // namespace

TEST(Scenes, DemoSoundManagerHoldsEveryClipOfTheClipTable) {
    engine::HeadlessEngine headless;
    Scenes::Register(Content());
    engine::SceneManager::LoadSceneNow(Scenes::Demo);
    headless.StepFrame();
    const SoundManager& sound = SoundManager::Instance();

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
    EXPECT_EQ(NamesOf(sound.blocksCombosSpeakingSFXClips),
              (std::vector<std::string>{"ComboCall/2", "ComboCall/3", "ComboCall/4", "ComboCall/5",
                                        "ComboCall/6"}));
}

TEST(Scenes, DemoMusicStartsOnceLoopsAndCarriesOnWhenTheSceneLoadsAgain) {
    engine::HeadlessEngine headless;
    Scenes::Register(Content());
    engine::SceneManager::LoadSceneNow(Scenes::Demo);
    headless.StepSeconds(1.0);
    engine::SceneManager::LoadScene(Scenes::Demo);
    headless.StepSeconds(1.0);

    std::vector<AudioRecord> started;
    for (const AudioRecord& record : headless.GetAudio().Records()) {
        if (record.kind == AudioRecord::Kind::Started) {
            started.push_back(record);
        }
        EXPECT_NE(record.kind, AudioRecord::Kind::Stopped) << record.clipName << " stopped";
    }
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clipName, SoundLibrary::BackgroundMusic);
    EXPECT_TRUE(started[0].loop);
    EXPECT_FALSE(started[0].mute); // the music switch is on by default
    // One manager for the run: the second load's copy went away.
    int32_t managers = 0;
    for (const engine::SceneObject* root : headless.GetEngine().GetRootObjects()) {
        managers += root->GetName() == "SoundManager" ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);
}
