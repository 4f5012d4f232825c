// Boards as pictures for tests: read a board from a picture, and write one back for failure messages.
#pragma once

#include "board/Board.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

// The colour index of the rainbow colour in legends.
inline constexpr int32_t Rainbow = 5;

// Reads a board from a picture: one line per row, the top row first and the last line row 0
// (fewer than 14 lines leave the rows above empty), 8 squares per line, '.' for an empty
// square and one letter (A-Z, a-z) per block. A block's shape is read from its cells and must
// be exactly one of the nine shapes; its colour comes from the legend (letter -> colour
// index), 0 when the legend does not name it. Blocks are listed in the letters' order
// (A to Z, then a to z), so a picture also fixes the list order. Each block gets a fresh ID
// and stands where it was at rest: lastWorldCoordinate equals worldCoordinate.
//
// Leading and trailing spaces of a line and blank lines are ignored. A malformed picture
// (a row of the wrong width, more than 14 rows, an unknown character, a letter whose cells
// are no shape, a legend letter that is not in the picture) throws std::invalid_argument
// with a message that says what and where.
[[nodiscard]] Board BoardFromText(std::string_view picture, const std::map<char, int32_t>& legend = {});

// Writes the board as 14 rows, top row first: the i-th block of the list is the i-th symbol of
// A-Z, a-z, 0-9 (then '*'), '.' an empty square, '#' a square covered by more than one block.
// One line per block follows: "A Four_Square colour 3 at (0, 3)". IDs are left out, so two
// boards with the same blocks in the same order and places print the same.
[[nodiscard]] std::string BoardToText(const Board& board);

// Lets test frameworks print boards as pictures.
void PrintTo(const Board& board, std::ostream* stream);
