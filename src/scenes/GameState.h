// Where a game scene stands: the turn loop accepts a player's move only while it is Playing.
#pragma once

#include <cstdint>

enum class GameState : int32_t {
    None = 0,     // before the scene has started
    Paused = 1,   // the pause pop-up or the continue offer is showing
    Playing = 2,  // the player may move
    GameOver = 3, // declared; a game never enters it (a lost game keeps its last state)
};
