// The demo scene's stand-in for a game: lays out the first blocks of a game through the board
// view, then, with nobody playing, keeps dropping the waiting blocks in, clears the rows that
// fill, and when the board is full lets the board view break it and starts the scene again.
#pragma once

#include "board/Board.h"

#include "engine/Behaviour.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <optional>
#include <string>

class BoardGUI;

// On the board object; the board view is on it or among its children.
class DemoBoardPlay final : public engine::Behaviour<DemoBoardPlay> {
public:
    float turnSeconds = 1.2f;  // from one drop of the waiting blocks to the next
    std::string sceneToReload; // loaded again once the broken board has announced GameOver

    DemoBoardPlay() = default;
    DemoBoardPlay(float seconds, std::string reload)
        : turnSeconds(seconds), sceneToReload(std::move(reload)) {}
    DemoBoardPlay(const DemoBoardPlay& other)
        : engine::Behaviour<DemoBoardPlay>(other), turnSeconds(other.turnSeconds),
          sceneToReload(other.sceneToReload) {}

    [[nodiscard]] const Board& GameBoard() const { return _gameBoard; }
    [[nodiscard]] const Board& SpawningBoard() const { return _spawningBoard; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Play();
    void BringInNewBlocks();
    void OnGameOver();

    engine::Handle<BoardGUI> _boardGUI;
    Board _gameBoard;
    Board _spawningBoard;
};
