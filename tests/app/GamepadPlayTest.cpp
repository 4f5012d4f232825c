// A whole game played with a game controller alone: a virtual pad whose buttons and stick SDL
// reports through its game controller API, turned into keys by the SDL back end's pad reader and
// fed to the headless game, from the home screen's play button to the game-over pop-up.
#include "support/KeyPlay.h"
#include "support/VirtualGamepad.h"

#include "platform/sdl/SdlGamepads.h"
#include "rules/GameRecord.h"

#include <gtest/gtest.h>

using gametest::GameRun;

TEST(GamepadPlay, AWholeGameByAPadIsTheGameOfTheRulesAlone) {
    BlockTypeConcrete::Reset();
    const wholegame::Outcome expected = wholegame::PlayByTheRules(wholegame::Seed);
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    VirtualGamepad pad;
    platform::SdlGamepads pads;
    // Each frame takes what SDL has heard from the pad since the last one.
    const auto frame = [&] {
        run.headless.GetPlatform().QueueEvents(
            [&pads](engine::PlatformEvents& events) { VirtualGamepad::Pump(pads, events); });
        run.headless.StepFrame();
    };
    frame();
    ASSERT_EQ(pads.Count(), 1u);
    // The D-pad's left and right, the stick's up and down, A for Enter and Start for Escape.
    const auto tap = [&](engine::Key key) {
        const auto stick = [&](int16_t value) { pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, value); };
        switch (key) {
        case engine::Key::Up:
        case engine::Key::Down:
            stick(key == engine::Key::Up ? -32000 : 32000);
            frame();
            stick(0);
            frame();
            return;
        default:
            break;
        }
        const SDL_GameControllerButton button = key == engine::Key::Left    ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                                                : key == engine::Key::Right ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                                                : key == engine::Key::Enter ? SDL_CONTROLLER_BUTTON_A
                                                                            : SDL_CONTROLLER_BUTTON_START;
        ASSERT_TRUE(key == engine::Key::Left || key == engine::Key::Right || key == engine::Key::Enter ||
                    key == engine::Key::Escape);
        pad.SetButton(button, true);
        frame();
        pad.SetButton(button, false);
        frame();
    };
    const keyplay::Played played = keyplay::PlayAGame(run, wholegame::Seed, tap, expected.turns.size() + 1);

    ASSERT_EQ(played.turns.size(), expected.turns.size());
    for (size_t turn = 0; turn < played.turns.size(); ++turn) {
        ASSERT_EQ(played.turns[turn], expected.turns[turn]) << "move " << turn + 1 << " starts elsewhere";
    }
    const rules::GameRecord& record = GameRun::Gameplay()->Record();
    EXPECT_EQ(record, expected.record);
    EXPECT_TRUE(rules::Replay(record).Matches());
    EXPECT_EQ(UI::ScoreManager::Instance().CurrentScore(), expected.score);
    BlockTypeConcrete::Reset();
}
