// The shape table of the nine blocks, and the spawn rule of the one shape with an empty corner.
#include "board/BlockShapes.h"

#include "board/Board.h"
#include "board/BoardUtils.h"
#include "board/types/BoardDefinition.h"
#include "board/types/RandomHelpers.h"
#include "random/Random.h"

namespace {

using C = SquareCoordinate;
// A side of the shape two squares long puts the graphic's centre Half away from the corner
// square's centre, a side of three squares puts it Whole away, and a single square adds 0.
constexpr float Half = BoardDefinition::HalfDistanceBetweenSquares;
constexpr float Whole = BoardDefinition::DistanceBetweenSquares;

// One entry per BlockType value 0 to 8, then None. Cells and bottom cells keep this order:
// gravity and combo checks walk them in it.
// clang-format off
const std::array<BlockShape, 10> Shapes = {{
    // type, cells and their count, bottom cells and their count, columns, graphic offset;
    //     top leftover and its place, bottom leftover and its place, centre column span
    {BlockType::One_Square,              {C(0, 0)},                                1, {C(0, 0)},                    1, 1, {0.0f, 0.0f},
        BlockType::None,                  std::nullopt, BlockType::None,                  std::nullopt, 0},
    {BlockType::Two_Square_Horizontal,   {C(0, 0), C(0, 1)},                       2, {C(0, 0), C(0, 1)},           2, 2, {Half, 0.0f},
        BlockType::None,                  std::nullopt, BlockType::None,                  std::nullopt, 1},
    {BlockType::Two_Square_Vertical,     {C(0, 0), C(1, 0)},                       2, {C(0, 0)},                    1, 1, {0.0f, Half},
        BlockType::One_Square,            C(1, 0),      BlockType::One_Square,            C(0, 0),      0},
    {BlockType::Three_Square_Horizontal, {C(0, 0), C(0, 1), C(0, 2)},              3, {C(0, 0), C(0, 1), C(0, 2)},  3, 3, {Whole, 0.0f},
        BlockType::None,                  std::nullopt, BlockType::None,                  std::nullopt, 2},
    {BlockType::Three_Square_L_1,        {C(0, 0), C(1, 0), C(0, 1)},              3, {C(0, 0), C(0, 1)},           2, 2, {Half, Half},
        BlockType::One_Square,            C(1, 0),      BlockType::Two_Square_Horizontal, C(0, 0),      1},
    {BlockType::Three_Square_L_2,        {C(0, 0), C(1, 0), C(1, 1)},              3, {C(0, 0), C(1, 1)},           2, 2, {Half, Half},
        BlockType::Two_Square_Horizontal, C(1, 0),      BlockType::One_Square,            C(0, 0),      1},
    {BlockType::Three_Square_L_3,        {C(1, 0), C(1, 1), C(0, 1)},              3, {C(1, 0), C(0, 1)},           2, 2, {Half, Half},
        BlockType::Two_Square_Horizontal, C(1, 0),      BlockType::One_Square,            C(0, 1),      1},
    {BlockType::Three_Square_L_4,        {C(0, 0), C(1, 1), C(0, 1)},              3, {C(0, 0), C(0, 1)},           2, 2, {Half, Half},
        BlockType::One_Square,            C(1, 1),      BlockType::Two_Square_Horizontal, C(0, 0),      1},
    {BlockType::Four_Square,             {C(0, 0), C(1, 0), C(1, 1), C(0, 1)},     4, {C(0, 0), C(0, 1)},           2, 2, {Half, Half},
        BlockType::Two_Square_Horizontal, C(1, 0),      BlockType::Two_Square_Horizontal, C(0, 0),      1},
    {},
}};
// clang-format on

} // namespace

// Returns a reference into the table, not a copy: each ShapedBlock keeps it, and the block's cell
// spans point into the same entry, so entries must stay in place and unchanged while blocks exist.
const BlockShape& GetBlockShape(BlockType type) {
    // The enum value is the table index, so the rows of Shapes must stay in the order of the
    // BlockType values. A negative value would wrap to a huge index and fail the range test below.
    const auto index = static_cast<size_t>(type);
    return index < Shapes.size() ? Shapes[index] : Shapes.back();
}

// The offset leads to the leftover's own corner square. A Three_Square_L_4 at (4, 3) has offset
// (1, 1), so its One_Square goes to (5, 4).
std::optional<SquareCoordinate> ShapedBlock::TopLeftoverWorldCoordinate() const {
    if (!_shape.topLeftoverOffset) {
        return std::nullopt;
    }
    return worldCoordinate + *_shape.topLeftoverOffset;
}

std::optional<SquareCoordinate> ShapedBlock::BottomLeftoverWorldCoordinate() const {
    // Tests whether an offset is present, not its value: (0, 0) is a real offset and leaves the
    // leftover at the block's own corner. Three_Square_L_3 has (0, 1), as its corner is empty:
    // from (4, 3) the leftover goes to (4, 4).
    if (!_shape.bottomLeftoverOffset) {
        return std::nullopt;
    }
    return worldCoordinate + *_shape.bottomLeftoverOffset;
}

WorldVector ShapedBlock::CenterPosition() const {
    // In the table the span is the column count less one, so 0 marks the one-column shapes, which
    // have no second square to average with.
    if (_shape.centerColumnSpan == 0) {
        return WorldPosition();
    }
    const WorldVector left = BoardDefinition::SquarePosition(worldCoordinate);
    const WorldVector right =
        BoardDefinition::SquarePosition(worldCoordinate + C(0, _shape.centerColumnSpan));
    // Both squares lie in the bottom row, so the average shifts the point only sideways; its
    // height above that row comes from the offset, which is added to the midpoint and not to the
    // corner.
    return (left + right) / 2.0f + OffsetWorldPosition();
}

// A candidate names the empty corner, not a cell: (0, 2) stands for cells (1, 2), (1, 3) and (0,
// 3). The list is empty when nothing fits.
std::vector<SquareCoordinate> ThreeSquareL3Block::GetSpawnedCoordinates(const Board& spawningBoard,
                                                                        int32_t startRowIndex,
                                                                        int32_t endRowIndex) const {
    std::vector<SquareCoordinate> candidates;
    for (int32_t row = startRowIndex; row < endRowIndex; ++row) {
        // Runs to the last column although the shape is two wide, leaving it to CanPlaceBlock to
        // turn down places that do not fit.
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            const SquareCoordinate candidate(row, column);
            if (BoardUtils::CanPlaceBlock(*this, candidate, spawningBoard.GetSquareStatuses(), endRowIndex)) {
                candidates.push_back(candidate);
            }
        }
    }
    // The shuffle starts from the scan order above, so changing the loops would change the result
    // for the same random state.
    Shuffle(engine::Random::Deal(), candidates);
    return candidates;
}
