// The music made after the first frame: the home scene starts it the frame it arrives, a scene
// change while it is being made neither starts it twice nor loses it, and a run that ends first
// ends cleanly.
#include "content/sound/BackgroundMusicLoader.h"
#include "support/GameFixture.h"

#include "audio/SoundManager.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

using content::BackgroundMusicLoader;
using content::SoundLibrary;
using gametest::Content;
using gametest::GameRun;
using platform::AudioRecord;

namespace {

// The home and game scenes with every clip but the music, which the loader brings.
const content::SceneContent& WithoutMusic() {
    static const content::SceneContent made{
        Content().art, std::make_shared<const SoundLibrary>(SoundLibrary::Music::Later), Content().sprites};
    return made;
}

size_t MusicStarts(GameRun& run) {
    size_t count = 0;
    for (const AudioRecord& record : run.headless.GetAudio().Records()) {
        count +=
            record.kind == AudioRecord::Kind::Started && record.clipName == SoundLibrary::BackgroundMusic;
    }
    return count;
}

// A render that ends only when the test lets it: the clip is the real music loop.
BackgroundMusicLoader::Maker GatedMusic(const std::shared_future<void>& gate) {
    return [gate] {
        gate.wait();
        return Content().sounds->Get(SoundLibrary::BackgroundMusic);
    };
}

} // namespace

TEST(BackgroundMusicLoader, TheMusicStartsOnceWhenMadeThoughTheSceneChangedMeanwhile) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path(), sdk::ads::AdsMode::House, 1, WithoutMusic());
    std::promise<void> release;
    BackgroundMusicLoader loader(run.headless.GetEngine(), GatedMusic(release.get_future().share()));
    EXPECT_EQ(SoundManager::Instance().backgroundMusicClip, nullptr);
    run.headless.StepSeconds(1.0);
    EXPECT_TRUE(loader.Started());
    EXPECT_EQ(MusicStarts(run), 0u);
    // Effects play meanwhile; the home scene's music waits.
    EXPECT_NE(SoundManager::Instance().PlaySound(SoundManager::Instance().buttonClickSFXClip), nullptr);

    run.Tap("Canvas", "PlayButton");
    run.FinishTransition();
    ASSERT_NE(GameRun::Scene(), nullptr);
    EXPECT_EQ(MusicStarts(run), 0u);

    release.set_value();
    loader.WaitUntilMade();
    run.headless.StepFrame();
    EXPECT_EQ(SoundManager::Instance().backgroundMusicClip,
              Content().sounds->Get(SoundLibrary::BackgroundMusic));
    EXPECT_EQ(MusicStarts(run), 1u) << "the game scene's music starts the frame the clip arrives";
    ASSERT_NE(SoundManager::Instance().BackgroundMusicSource(), nullptr);
    EXPECT_TRUE(SoundManager::Instance().BackgroundMusicSource()->isPlaying());

    engine::SceneManager::LoadScene(content::Scenes::Home);
    run.headless.StepSeconds(1.0);
    EXPECT_EQ(MusicStarts(run), 1u) << "the same clip plays on across scenes";
}

TEST(BackgroundMusicLoader, ARunThatEndsBeforeTheMusicIsMadeEndsCleanly) {
    const TemporaryDirectory folder;
    std::promise<void> release;
    {
        GameRun run(folder.Path(), sdk::ads::AdsMode::House, 1, WithoutMusic());
        const BackgroundMusicLoader loader(run.headless.GetEngine(),
                                           GatedMusic(release.get_future().share()));
        run.headless.StepFrame();
        ASSERT_TRUE(loader.Started());
        // Made after the last frame: its hand-over is never run, and the loader waits for it.
        release.set_value();
    }
}

// A render that fails is one line on stderr, once; the game plays on with its effects, and the
// music stays silent.
TEST(BackgroundMusicLoader, AFailedRenderIsOneLineAndTheGamePlaysOnWithoutMusic) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path(), sdk::ads::AdsMode::House, 1, WithoutMusic());
    testing::internal::CaptureStderr();
    BackgroundMusicLoader loader(run.headless.GetEngine(), []() -> engine::AudioClipPtr {
        throw std::runtime_error("out of memory for\nthe loop");
    });
    run.headless.StepFrame();
    ASSERT_TRUE(loader.Started());
    loader.WaitUntilMade();
    run.headless.StepSeconds(1.0);
    run.Tap("Canvas", "PlayButton");
    run.FinishTransition();
    run.headless.StepSeconds(1.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "glowtile: the music could not be made (out of memory for the loop); playing on without it\n");
    ASSERT_NE(GameRun::Scene(), nullptr) << "the game goes on";
    EXPECT_EQ(SoundManager::Instance().backgroundMusicClip, nullptr);
    EXPECT_EQ(MusicStarts(run), 0u);
    EXPECT_NE(SoundManager::Instance().PlaySound(SoundManager::Instance().buttonClickSFXClip), nullptr);
}
