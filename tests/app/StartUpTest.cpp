// The start-up's stages on the real frame loop, offscreen: which frame ends each, that the clips
// and the music come in the order they were tuned to, and that the hook goes with the last stage.
#include "app/StartUp.h"
#include "app/FrameLoop.h"

#include "audio/SoundManager.h"

#include "engine/runtime/Engine.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

using Stage = app::StartUp::Stage;

namespace {

// The game's start up to its first frame, as main's Play does it, offscreen.
class StartedGame {
public:
    StartedGame() {
        sdl.headless = true;
        startUp->FindFont(sdl);
        startUp->MakeHomeArt(sdl.windowSize);
        started = platform::SdlPlatform::Create(sdl, &engine.GetAudioMixer());
    }
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    // Frames until the predicate holds after one, giving the worker threads real time between
    // them; false if a minute of it was not enough.
    template <class Predicate>
    bool RunUntil(Predicate predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            (void)loop->Run(1);
            if (predicate()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine{clock};
    std::optional<app::StartUp> startUp{std::in_place, engine};
    platform::SdlOptions sdl;
    platform::SdlPlatform::StartResult started;
    std::shared_ptr<content::SpriteLibrary> sprites;
    std::optional<app::FrameLoop> loop;
};

// Through the stages before the first frame, then the frame stages hooked in.
void StartFrames(StartedGame& game, bool musicHeard) {
    ASSERT_TRUE(game.started.platform) << game.started.error;
    EXPECT_EQ(game.startUp->Current(), Stage::Font);
    EXPECT_TRUE(game.startUp->IsMakingHomeArt());
    ASSERT_EQ(game.startUp->AwaitFont(*game.started.platform), "");
    EXPECT_EQ(game.startUp->Current(), Stage::HomeArt);
    game.sprites = game.startUp->AwaitHomeArt();
    ASSERT_NE(game.sprites, nullptr);
    EXPECT_EQ(game.startUp->Current(), Stage::FirstFrame);
    EXPECT_FALSE(game.startUp->IsHooked());
    game.loop.emplace(game.engine, *game.started.platform);
    game.loop->UseFixedSteps(*game.clock);
    game.startUp->RunOnFrames(musicHeard);
    EXPECT_TRUE(game.startUp->IsHooked());
}

TEST(StartUp, TheStagesEndInOrderAndTheHookGoesWithTheLast) {
    StartedGame game;
    ASSERT_NO_FATAL_FAILURE(StartFrames(game, false));
    const SoundManager& sound = SoundManager::Instance();
    EXPECT_FALSE(game.sprites->IsComplete()) << "the rest of the art waits for the first frame";

    (void)game.loop->Run(1);
    EXPECT_EQ(game.startUp->Current(), Stage::Sounds) << "frame 1 ends the first frame and starts the rest";
    (void)game.loop->Run(1);
    EXPECT_EQ(sound.buttonClickSFXClip, nullptr)
        << "the clips are made from frame 2 at the soonest and handed over a frame after they are made";

    ASSERT_TRUE(game.RunUntil([&] { return game.startUp->Current() == Stage::Done; }));
    EXPECT_TRUE(game.sprites->IsComplete()) << "nothing asked for the rest: the start-up made it";
    EXPECT_NE(sound.buttonClickSFXClip, nullptr);
    EXPECT_NE(sound.gameOverSFXClip, nullptr);
    EXPECT_EQ(game.startUp->Music(), nullptr) << "offscreen nothing hears the music";
    EXPECT_FALSE(game.startUp->IsHooked()) << "a finished start-up costs the frames nothing";
    (void)game.loop->Run(3);
    EXPECT_EQ(game.startUp->Current(), Stage::Done);
    EXPECT_FALSE(game.startUp->IsHooked());
}

TEST(StartUp, WhereTheMusicIsHeardItIsAskedForInTheFrameTheClipsArriveAndStartsAsItEnds) {
    StartedGame game;
    ASSERT_NO_FATAL_FAILURE(StartFrames(game, true));
    const SoundManager& sound = SoundManager::Instance();
    ASSERT_TRUE(game.RunUntil([&] { return sound.buttonClickSFXClip != nullptr; }));
    EXPECT_EQ(game.startUp->Current(), Stage::Done);
    ASSERT_NE(game.startUp->Music(), nullptr);
    EXPECT_TRUE(game.startUp->Music()->Started());
    EXPECT_FALSE(game.startUp->IsHooked());
}

TEST(StartUp, GoneBeforeItsStagesAreOverItLeavesTheFramesRunning) {
    StartedGame game;
    ASSERT_NO_FATAL_FAILURE(StartFrames(game, true));
    (void)game.loop->Run(2);
    ASSERT_EQ(game.startUp->Current(), Stage::Sounds);
    // A window closed at once: the start-up goes first, its hook with it.
    game.startUp.reset();
    EXPECT_EQ(game.loop->Run(3), 3);
    EXPECT_EQ(SoundManager::Instance().buttonClickSFXClip, nullptr);
}

} // namespace
