// Where a game scene stands: the turn loop accepts a player's move only while it is Playing.
#pragma once

enum class GameState { None, Paused, Playing, GameOver };
