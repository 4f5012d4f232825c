// Counts the heap allocations of every frame of a whole game played through the real scenes (the
// game fixture: saved data, house ads, the local games service, the scripted pointer), phase by
// phase: the home screen, a game waiting for a move, the suggestion shown, a block held and
// dragged, moves that fall and clear rows with their effects, score and level bar, the pause
// pop-up, the continue offer counting down and the game-over pop-up counting up.
//
// [SECTION] measuring a phase
// [SECTION] the whole game
#include "alloc/CountingAllocator.h"
#include "support/GameFixture.h"

#include "flow/BoardSuggestionManager.h"
#include "scenes/AskContinueGamePopUp.h"
#include "scenes/GameInPlay.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/PausePopUp.h"
#include "scoring/ScoreManager.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using gametest::GameRun;

// [SECTION] measuring a phase
namespace {

struct PhaseCount {
    long frames = 0;
    long allocations = 0;
    long framesThatAllocated = 0;
    long most = 0; // in one frame
};

// Steps frames while `more(framesSoFar)` holds, calling `before(frame)` ahead of each (outside
// the count), and counts each frame's allocations; prints the phase's line (and, when tracing,
// its stacks).
template <class More, class Before>
PhaseCount CountFrames(GameRun& run, const char* name, More more, Before before) {
    PhaseCount phase;
    // A post of the last phase finishes on the games service's worker before the count, not in
    // it; its answer lands in the first frame, as it would on a quick disk.
    run.SettleGames();
    run.recorder.Pause(); // the game's own work, as when nothing records its events
    alloctest::Start();
    (void)alloctest::Stop();
    while (more(phase.frames)) {
        before(phase.frames);
        const long was = alloctest::Counted();
        alloctest::Resume();
        run.headless.StepFrame();
        const long made = alloctest::Stop() - was;
        ++phase.frames;
        phase.allocations += made;
        phase.framesThatAllocated += made > 0 ? 1 : 0;
        phase.most = std::max(phase.most, made);
    }
    std::printf("%-44s %5ld frames %7ld allocations (%.2f a frame), %4ld frames allocated, at most %ld\n",
                name, phase.frames, phase.allocations,
                phase.frames > 0 ? static_cast<double>(phase.allocations) / phase.frames : 0.0,
                phase.framesThatAllocated, phase.most);
    alloctest::PrintStacks(name);
    run.recorder.Resume();
    return phase;
}

// `frames` frames.
template <class Before>
PhaseCount Measure(GameRun& run, const char* name, long frames, Before before) {
    return CountFrames(
        run, name, [frames](long counted) { return counted < frames; }, before);
}

PhaseCount Measure(GameRun& run, const char* name, long frames) {
    return Measure(run, name, frames, [](long) {});
}

// Until `done` holds (at most maxFrames), counted as one phase.
template <class Done>
PhaseCount MeasureUntil(GameRun& run, const char* name, long maxFrames, Done done) {
    return CountFrames(
        run, name, [&done, maxFrames](long counted) { return !done() && counted < maxFrames; }, [](long) {});
}

// Column 0 stands on row 0 up to row 6; X one to the left fills the gap of row 0 and clears it.
Board ClearingOpening() {
    return BoardFromText(R"(
        C.......
        C.......
        B.......
        B.......
        A.......
        A......X
        FFFGGG.H
    )");
}

bool SuggestionShown() {
    const auto* suggestions = engine::FindObjectOfType<BoardSuggestionManager>();
    return suggestions != nullptr && suggestions->IsShowingSuggestion();
}

} // namespace

// [SECTION] the whole game
// Every steady phase allocates nothing in any frame. What does allocate is where something new
// happens: a move's landing and clearing (new blocks in the model, the pools' effects and tweens
// started, the best score saved), the house interstitial made with the game-over pop-up, and the
// first frame a longer text is drawn in a place of the test's drawing back end.
TEST(GamePhases, NoSteadyPhaseOfAWholeGameAllocatesAndAMoveOnlyInTheFramesThatChangeSomething) {
    const TemporaryDirectory folder;
    GameRun run(folder.Path());
    // The sign-in and the first load of the leaderboard are done before the count.
    run.StepFramesSettled(120);
    EXPECT_EQ(Measure(run, "home screen", 600).allocations, 0);

    ASSERT_NO_FATAL_FAILURE(run.StartGame(ClearingOpening()));
    run.headless.StepFrames(10);
    EXPECT_EQ(Measure(run, "waiting for a move, before the suggestion", 240).allocations, 0);
    EXPECT_FALSE(SuggestionShown());
    ASSERT_TRUE(run.headless.StepUntil(SuggestionShown, 600));
    EXPECT_EQ(Measure(run, "the suggestion appearing", 60).allocations, 0);
    EXPECT_EQ(Measure(run, "the suggestion shown", 600).allocations, 0);
    EXPECT_TRUE(SuggestionShown());

    // Column 0's top block dragged out two columns and back, held, and let go where it was.
    const BlockPtr held = BoardUtils::GetBlockAtCoordinate(GameRun::Gameplay()->GameBoard(), {6, 0});
    ASSERT_NE(held, nullptr);
    const WorldVector cell = BoardDefinition::SquarePosition(held->WorldCoordinates().front());
    const engine::Vector2 at{cell.x, cell.y};
    const auto dragOutAndBack = [&](const char* name) {
        run.headless.PressAtWorld(at);
        const PhaseCount phase = Measure(run, name, 180, [&](long frame) {
            const float out = frame < 60 ? static_cast<float>(frame) / 60.0f
                                         : (frame < 120 ? 1.0f : static_cast<float>(180 - frame) / 60.0f);
            const engine::Vector2 to{at.x + 2.0f * BoardDefinition::DistanceBetweenSquares * out, at.y};
            run.headless.GetPlatform().QueueEvents([to](engine::PlatformEvents& events) {
                events.MovePointer(engine::HeadlessEngine::WorldToScreen(to));
            });
        });
        run.headless.ReleaseAtWorld(at);
        return phase;
    };
    // The first drag of a game shows the shadow and the hint squares for the first time.
    (void)dragOutAndBack("a first block held and dragged");
    ASSERT_TRUE(run.WaitForMove());
    EXPECT_EQ(dragOutAndBack("a block held and dragged").allocations, 0);
    ASSERT_TRUE(run.WaitForMove());

    // X one to the left: row 0 clears, the rest falls, the score and the level bar count up.
    run.Drag(BoardUtils::GetBlockAtCoordinate(GameRun::Gameplay()->GameBoard(), {1, 7}), -1);
    const PhaseCount move = MeasureUntil(run, "the first move: fall, clear, score", 1200,
                                         [&] { return GameRun::Gameplay()->IsWaitingForMove(); });
    EXPECT_GT(UI::ScoreManager::Instance().CurrentScore(), 0);
    // The frames of the landing, the clearing, the fall after it, the new blocks and the saved
    // best score; the frames of falling, exploding and counting between them allocate nothing.
    EXPECT_GT(move.frames, 60);
    EXPECT_LE(move.framesThatAllocated, 10);
    // The turn kept as the move ended is written on the kept game's own thread: it lands before
    // the count, not in it.
    ASSERT_TRUE(GameInPlay::FinishWrites());
    EXPECT_EQ(Measure(run, "waiting after the first move", 120).allocations, 0);

    for (int turn = 0; turn < 6; ++turn) {
        ASSERT_TRUE(run.WaitForMove());
        ASSERT_TRUE(run.PlayPilingMove());
        MeasureUntil(run, "a piling move", 1200, [&] { return GameRun::Gameplay()->IsWaitingForMove(); });
    }

    // Within 5 s of the last move, so the suggestion stays away: a steady pop-up.
    ASSERT_TRUE(GameInPlay::FinishWrites());
    run.Tap("Canvas", "PauseButton");
    EXPECT_EQ(Measure(run, "the pause pop-up opening", 30).allocations, 0);
    EXPECT_EQ(Measure(run, "the pause pop-up open", 180).allocations, 0);
    run.Tap("PausePopUp", "ResumeButton");
    // Its fading cover is destroyed as it closes.
    Measure(run, "the pause pop-up closing", 60);
    ASSERT_TRUE(run.WaitForMove());

    ASSERT_TRUE(run.PlayUntilFull()) << run.recorder.Describe();
    run.headless.StepFrames(2); // its texts drawn once
    run.SettleAds();            // a load the worker thread finishes lands before the count, not in it
    ASSERT_TRUE(GameInPlay::FinishWrites()); // and so does the last turn kept
    EXPECT_EQ(Measure(run, "the continue offer counting down", 240).allocations, 0);
    run.Tap("AskContinueGamePopUp", "DeclineButton");
    ASSERT_TRUE(
        run.headless.StepUntil([&] { return run.recorder.Count(GameEventType::GameOver) == 1; }, 1200));
    // The count-ups tick with sounds and bring the house interstitial with the replay button.
    Measure(run, "the game-over pop-up counting up", 90);
    // The interstitial loads on the ads' worker thread: under load its notice could otherwise
    // reach the main thread, and make the ad's views, inside the steady phase below.
    run.SettleAds();
    EXPECT_EQ(Measure(run, "the game-over pop-up after its count", 600).allocations, 0);
}
