// A whole game played without the pointer: the play button, every move and the end of the game
// through keys alone, each key given by the caller (the scripted keyboard, or a virtual gamepad
// whose buttons SDL turns into the same keys).
#pragma once

#include "support/GameFixture.h"
#include "support/WholeGame.h"

#include "flow/HumanInput.h"
#include "scenes/GameOverPopUp.h"
#include "scoring/ScoreManager.h"
#include "view/FocusRing.h"

#include "engine/input/PlatformEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace keyplay {

// One key down and up again, two frames.
using TapKey = std::function<void(engine::Key)>;

struct Played {
    std::vector<wholegame::Turn> turns;
    // Frames in which the focus ring showed while the loop waited for a move, and landing hints
    // the keys' slides showed.
    int32_t framesWithRing = 0;
    size_t hints = 0;
};

// The block's bottom row and leftmost column, as the arrows step between blocks.
inline std::pair<int32_t, int32_t> RowAndLeft(const Block& block) {
    int32_t row = std::numeric_limits<int32_t>::max();
    int32_t left = std::numeric_limits<int32_t>::max();
    for (const SquareCoordinate& cell : block.WorldCoordinates()) {
        row = std::min(row, cell.y);
        left = std::min(left, cell.x);
    }
    return {row, left};
}

// Moves the focus onto `target` with the arrows; false if it never gets there.
inline bool FocusOn(const BlockPtr& target, const TapKey& tap) {
    for (int32_t step = 0; step < 40; ++step) {
        const HumanInput* input = gametest::GameRun::Gameplay()->PlayerInput();
        const BlockGUI* focus = input->KeyFocus();
        if (focus == nullptr || !focus->OwnerBlock()) {
            tap(engine::Key::Down); // the first key only shows the ring
            continue;
        }
        if (focus->OwnerBlock()->ID == target->ID) {
            return true;
        }
        const auto [row, left] = RowAndLeft(*focus->OwnerBlock());
        const auto [targetRow, targetLeft] = RowAndLeft(*target);
        tap(targetRow > row     ? engine::Key::Up
            : targetRow < row   ? engine::Key::Down
            : targetLeft < left ? engine::Key::Left
                                : engine::Key::Right);
    }
    return false;
}

// From the home screen: Enter shows the focus on the play button, Enter presses it; then every
// move of the game of `seed` (the advisor's, else the first legal one) chosen, slid and dropped
// with the keys, until the board is full; Escape declines the continue offer. Stops at the
// game-over pop-up.
inline Played PlayAGame(gametest::GameRun& run, uint64_t seed, const TapKey& tap, size_t maxMoves) {
    using gametest::GameRun;
    Played played;
    engine::Random::GiveNextGameSeed(seed);
    tap(engine::Key::Enter);
    tap(engine::Key::Enter);
    run.headless.StepSeconds(GameRun::ButtonActionSeconds);
    run.FinishTransition();
    run.SettleAds();
    if (GameRun::Gameplay() == nullptr) {
        ADD_FAILURE() << "the play button did not start a game";
        return played;
    }
    const auto asked = [&] { return run.recorder.Count(GameEventType::AskContinueToPlay); };
    while (played.turns.size() < maxMoves) {
        if (!run.headless.StepUntil([&] { return asked() > 0 || GameRun::Gameplay()->IsWaitingForMove(); },
                                    60 * 30)) {
            ADD_FAILURE() << "the game stalled at move " << played.turns.size();
            return played;
        }
        if (asked() > 0) {
            break;
        }
        const GameplayManager& gameplay = *GameRun::Gameplay();
        played.turns.push_back(
            {BoardToText(gameplay.GameBoard()), UI::ScoreManager::Instance().CurrentScore()});
        std::optional<wholegame::Move> advised;
        if (const BlockPtr& advice = gameplay.DraggedAIBlock()) {
            advised =
                wholegame::Move{GameRun::BlockAt(advice->worldCoordinate), advice->DraggingSquaresCount()};
        }
        const std::optional<wholegame::Move> move = wholegame::ChosenMove(advised, gameplay.GameBoard());
        if (!move) {
            ADD_FAILURE() << "no move at move " << played.turns.size();
            return played;
        }
        if (!FocusOn(move->block, tap)) {
            ADD_FAILURE() << "the arrows never reached the block of move " << played.turns.size();
            return played;
        }
        const auto* ring = engine::FindObjectOfType<FocusRing>(true);
        played.framesWithRing += ring != nullptr && ring->IsShown() ? 1 : 0;
        const size_t hintsBefore = run.recorder.Count(GameEventType::ShowBoardHint);
        const size_t movesBefore = run.recorder.Count(GameEventType::HideWarningLayer);
        tap(engine::Key::Enter); // lift
        for (int32_t column = 0; column < std::abs(move->columns); ++column) {
            tap(move->columns < 0 ? engine::Key::Left : engine::Key::Right);
        }
        played.hints += run.recorder.Count(GameEventType::ShowBoardHint) - hintsBefore;
        tap(engine::Key::Enter); // drop
        if (run.recorder.Count(GameEventType::HideWarningLayer) <= movesBefore) {
            ADD_FAILURE() << "move " << played.turns.size() << " was not taken";
            return played;
        }
    }
    // The offer: Escape declines it, the board breaks and the game-over pop-up opens.
    run.headless.StepSeconds(1.0);
    tap(engine::Key::Escape);
    if (!run.headless.StepUntil(
            [] {
                const GameScene* scene = GameRun::Scene();
                return scene != nullptr && scene->_gameOverPopUp &&
                       scene->_gameOverPopUp->ActiveInHierarchy();
            },
            60 * 20)) {
        ADD_FAILURE() << "no game-over pop-up";
    }
    return played;
}

} // namespace keyplay
