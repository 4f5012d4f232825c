// The scene registry on the headless engine: the game scene's sound manager holds every clip of
// the clip table, and the run-long managers and the music carry on from the home scene through a
// game and back, one of each for the whole run.
#include "support/GameFixture.h"

#include "audio/SoundManager.h"
#include "content/scenes/ArtRefresh.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using content::SoundLibrary;
using gametest::Content;
using gametest::GameRun;
using platform::AudioRecord;

namespace {

std::vector<std::string> NamesOf(const std::vector<SoundManager::Clip>& clips) {
    std::vector<std::string> names;
    for (const SoundManager::Clip& clip : clips) {
        names.push_back(clip ? clip->name : "(none)");
    }
    return names;
}

int32_t RootsNamed(engine::Engine& engine, const std::string& name) {
    int32_t count = 0;
    for (const engine::SceneObject* root : engine.GetRootObjects()) {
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

TEST(Scenes, TheRunLongManagersAndTheMusicCarryOnFromHomeThroughAGameAndBack) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    const SoundManager* sound = &SoundManager::Instance();
    const AdmobController* ads = &AdmobController::Instance();
    const GoogleServicesController* games = &GoogleServicesController::Instance();
    const PlayerPrefsManager* prefs = &PlayerPrefsManager::Instance();
    run.headless.StepSeconds(1.0);
    run.Tap("Canvas", "PlayButton");
    run.FinishTransition();
    ASSERT_NE(GameRun::Scene(), nullptr);
    run.headless.StepSeconds(1.0);
    engine::SceneManager::LoadScene(content::Scenes::Home);
    run.headless.StepSeconds(1.0);

    EXPECT_EQ(&SoundManager::Instance(), sound);
    EXPECT_EQ(&AdmobController::Instance(), ads);
    EXPECT_EQ(&GoogleServicesController::Instance(), games);
    EXPECT_EQ(&PlayerPrefsManager::Instance(), prefs);
    for (const char* name : {"SoundManager", "AdmobController", "GoogleServicesController"}) {
        EXPECT_EQ(RootsNamed(run.headless.GetEngine(), name), 1) << name;
    }
    std::vector<AudioRecord> started;
    for (const AudioRecord& record : run.headless.GetAudio().Records()) {
        if (record.kind == AudioRecord::Kind::Started && record.clipName == SoundLibrary::BackgroundMusic) {
            started.push_back(record);
        }
        if (record.clipName == SoundLibrary::BackgroundMusic) {
            EXPECT_NE(record.kind, AudioRecord::Kind::Stopped);
        }
    }
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].loop);
}

namespace {

// Every sprite the live scene's renderers and interface images show has its pixels, and each of
// the library's is the library's own (a renderer with no sprite yet, as a hidden hint, is none).
void ExpectEverySpriteShown(engine::SceneObject& object, const content::SpriteLibrary& sprites,
                            int32_t& shown) {
    auto check = [&](const engine::SpritePtr& sprite) {
        if (!sprite) {
            return;
        }
        EXPECT_TRUE(sprite->GetImage() && sprite->GetImage()->HasPixels()) << object.GetName();
        if (const engine::SpritePtr own = sprites.Find(sprite->GetName())) {
            EXPECT_EQ(own, sprite) << object.GetName();
            ++shown;
        }
    };
    if (const auto* renderer = object.GetComponent<engine::SpriteRenderer>()) {
        check(renderer->sprite);
    }
    if (const auto* image = object.GetComponent<engine::UIImage>()) {
        check(image->sprite);
    }
    for (engine::SceneObject* child : object.GetChildren()) {
        ExpectEverySpriteShown(*child, sprites, shown);
    }
}

int32_t ExpectEverySpriteShown(engine::Engine& engine, const content::SpriteLibrary& sprites) {
    int32_t shown = 0;
    for (engine::SceneObject* root : engine.GetRootObjects()) {
        if (!root->IsDestroyRequested()) {
            ExpectEverySpriteShown(*root, sprites, shown);
        }
    }
    return shown;
}

// The scene content with sprites made home first, as the game starts.
content::SceneContent HomeFirstContent(const std::shared_ptr<content::SpriteLibrary>& sprites) {
    return {nullptr, Content().sounds, sprites};
}

// Frames until the predicate holds, giving the art's worker threads real time between them.
template <class Predicate>
bool StepUntilInRealTime(GameRun& run, Predicate predicate) {
    for (int32_t frame = 0; frame < 2000 && !predicate(); ++frame) {
        run.headless.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return predicate();
}

} // namespace

TEST(Scenes, TheHomeScreenDrawsBeforeTheGameArtIsMadeAndTheGameSceneWaitsForIt) {
    const TemporaryDirectory folder;
    const std::shared_ptr<content::SpriteLibrary> sprites = content::SpriteLibrary::HomeFirst(32);
    // The rest is not even started: the home screen must need none of it.
    GameRun run(folder.Path(), sdk::ads::AdsMode::House, 1, HomeFirstContent(sprites));
    run.headless.StepSeconds(1.0);
    EXPECT_FALSE(sprites->IsComplete());
    EXPECT_GT(ExpectEverySpriteShown(run.headless.GetEngine(), *sprites), 10);
    EXPECT_GT(run.headless.GetPlatform().NullRenderer().LastFrame().triangles, 0);

    run.Tap("Canvas", "PlayButton");
    run.FinishTransition();
    ASSERT_NE(GameRun::Scene(), nullptr);
    EXPECT_TRUE(sprites->IsComplete());
    run.headless.StepSeconds(1.0);
    EXPECT_GT(ExpectEverySpriteShown(run.headless.GetEngine(), *sprites), 10);
    EXPECT_EQ(sprites->Names().size(), content::ArtLibrary(8).Names().size());
}

TEST(Scenes, AGrownScreenGetsItsBoardArtMadeAgainAtItsCellSizeWithoutLosingASprite) {
    const TemporaryDirectory folder;
    constexpr engine::PixelSize Small{540, 960};
    constexpr engine::PixelSize Large{1080, 1920};
    const int32_t smallCell = content::Scenes::CellPixelsFor(Small);
    const int32_t largeCell = content::Scenes::CellPixelsFor(Large);
    ASSERT_TRUE(content::ArtRefresh::NeedsRemake(smallCell, largeCell));
    const std::shared_ptr<content::SpriteLibrary> sprites = content::SpriteLibrary::HomeFirst(smallCell);
    sprites->MakeRest();
    GameRun run(folder.Path(), sdk::ads::AdsMode::House, 1, HomeFirstContent(sprites));
    const content::ArtRefresh refresh(run.headless.GetEngine(), sprites);
    run.headless.StepSeconds(0.5);
    run.Tap("Canvas", "PlayButton");
    run.FinishTransition();
    ASSERT_TRUE(run.WaitForMove());
    EXPECT_EQ(refresh.Started(), 0) << "the screen shows the art at its own size";

    const engine::SpritePtr block = sprites->Block(2, BlockType::Four_Square);
    const engine::Vector2 worldSize = block->GetWorldSize();
    const auto onScreen = [&] {
        const engine::Camera* camera = engine::Camera::main();
        const engine::PixelSize screen = run.headless.GetPlatform().Renderer().OutputSize();
        const float pixelsPerUnit = static_cast<float>(screen.height) / (2.0f * camera->orthographicSize);
        return block->GetWorldSize().x * pixelsPerUnit;
    };
    const float smallPixels = onScreen();
    // Textures besides the atlas pages (drawn from images of their own).
    ASSERT_GE(run.headless.GetPlatform().NullRenderer().TextureCount(), sprites->Pages().size());
    const size_t otherTextures =
        run.headless.GetPlatform().NullRenderer().TextureCount() - sprites->Pages().size();

    run.headless.SetScreenSize(Large);
    ASSERT_TRUE(StepUntilInRealTime(run, [&] { return refresh.Adopted() == 1; }));
    EXPECT_EQ(refresh.Started(), 1);
    EXPECT_EQ(sprites->CellPixels(), largeCell);
    EXPECT_EQ(sprites->Block(2, BlockType::Four_Square), block) << "the same sprite, new pixels";
    EXPECT_FLOAT_EQ(block->GetPixelsPerUnit(), static_cast<float>(largeCell) / 1.05f);
    EXPECT_NEAR(block->GetWorldSize().x, worldSize.x, 2.0f / block->GetPixelsPerUnit());
    EXPECT_NEAR(block->GetWorldSize().y, worldSize.y, 2.0f / block->GetPixelsPerUnit());
    // Twice the pixels on screen for the block, drawn from art with twice the pixels.
    run.headless.StepFrame();
    EXPECT_NEAR(onScreen(), 2.0f * smallPixels, 2.0f);
    EXPECT_NEAR(block->GetRect().width, onScreen(), 2.0f);
    EXPECT_GT(ExpectEverySpriteShown(run.headless.GetEngine(), *sprites), 10);

    // A storm of sizes, one a frame, runs one remake at a time and ends with the last size's art.
    // A frame starts at most one, and only once the one before has been adopted or dropped, so a
    // remake (tens of milliseconds of drawing) spans many of these quick headless frames: the 40
    // sizes start far fewer remakes than sizes. How many exactly depends on the machine's speed.
    for (int32_t step = 0; step < 40; ++step) {
        const int32_t startedBefore = refresh.Started();
        run.headless.SetScreenSize({300 + 10 * step, 533 + 18 * step});
        run.headless.StepFrame();
        EXPECT_LE(refresh.Started(), startedBefore + 1);
        EXPECT_GT(ExpectEverySpriteShown(run.headless.GetEngine(), *sprites), 10);
    }
    const engine::PixelSize last{300 + 10 * 39, 533 + 18 * 39};
    EXPECT_LE(refresh.Started(), 20);
    ASSERT_TRUE(StepUntilInRealTime(run, [&] { return !refresh.IsRemaking(); }));
    EXPECT_FALSE(
        content::ArtRefresh::NeedsRemake(sprites->CellPixels(), content::Scenes::CellPixelsFor(last)));
    run.headless.StepFrame();
    EXPECT_GT(ExpectEverySpriteShown(run.headless.GetEngine(), *sprites), 10);
    // The textures of the pages left behind are released: the back end holds the library's pages at most.
    EXPECT_LE(run.headless.GetPlatform().NullRenderer().TextureCount(),
              sprites->Pages().size() + otherTextures);
    // Playing on after it all: the board still takes a move.
    EXPECT_TRUE(run.WaitForMove());
}

TEST(Scenes, TheArtIsMadeAgainOnlyWhenTheScreenMovesFarFromIt) {
    const struct {
        int32_t art;
        int32_t screen;
        bool remake;
    } cases[] = {{64, 64, false}, {64, 80, false}, {64, 81, true}, {64, 128, true},
                 {64, 33, false}, {64, 32, false}, {64, 31, true}, {128, 64, false}};
    for (const auto& [art, screen, remake] : cases) {
        EXPECT_EQ(content::ArtRefresh::NeedsRemake(art, screen), remake) << art << " " << screen;
    }
}

TEST(Scenes, AHomeScreenBuiltBeforeTheSoundsAreMadeGetsThemLaterAndKeepsItsMusic) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path(), sdk::ads::AdsMode::House, 1, {nullptr, nullptr, Content().sprites});
    run.headless.StepSeconds(0.5);
    SoundManager& sound = SoundManager::Instance();
    EXPECT_EQ(sound.buttonClickSFXClip, nullptr);
    run.Tap("Canvas", "MusicButton"); // plays nothing, and nothing breaks
    const engine::AudioClipPtr music = Content().sounds->Get(SoundLibrary::BackgroundMusic);
    sound.backgroundMusicClip = music; // the music handed over first, on its own
    const SoundLibrary effects(SoundLibrary::Music::Later);
    content::Scenes::AssignClips(sound, effects);
    EXPECT_EQ(sound.backgroundMusicClip, music);
    EXPECT_EQ(sound.buttonClickSFXClip, effects.Get(SoundLibrary::ButtonClick));
    EXPECT_EQ(sound.gameOverSFXClip, effects.Get(SoundLibrary::GameOver));
    EXPECT_EQ(sound.blocksCombosSFXClips.size(), effects.ComboSteps().size());
    run.headless.StepSeconds(0.5);
}
