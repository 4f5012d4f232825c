// Checked access to the square positions.
#include "board/types/BoardDefinition.h"

#include "board/types/Check.h"

WorldVector BoardDefinition::SquarePosition(SquareCoordinate coordinate) {
    GT_CHECK_INSIDE_GRID(coordinate);
    return SquarePositions[static_cast<size_t>(coordinate.y)][static_cast<size_t>(coordinate.x)];
}
