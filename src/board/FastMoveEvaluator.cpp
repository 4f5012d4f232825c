// The move advisor's evaluator on row masks: the move, gravity by column heights, and the combo chain.
#include "board/FastMoveEvaluator.h"

#include "board/BlockShapes.h"
#include "board/BlockUtils.h"

#include <algorithm>
#include <bit>

namespace {

constexpr uint8_t NoShape = static_cast<uint8_t>(BlockType::None);
constexpr uint8_t NoPiece = 0xffu;
constexpr uint8_t FullRow = 0xffu;
constexpr int32_t Width = BoardDefinition::Width;
constexpr int32_t Height = BoardDefinition::Height;

// Row-major index of a cell on the grid; the caller has kept row and column on the grid. Widened
// before the multiply so the index is computed in size_t rather than cast from an int product.
constexpr size_t CellIndex(int32_t row, int32_t column) {
    return static_cast<size_t>(row) * static_cast<size_t>(Width) + static_cast<size_t>(column);
}

// A shape as gravity and the combo passes need it, relative to the block's worldCoordinate.
struct ShapeMasks {
    uint8_t width = 0;
    uint8_t height = 0;
    uint8_t cellCount = 0;
    // Bit x: column x of the bottom row and of the row above it.
    uint8_t bottomRow = 0;
    uint8_t topRow = 0;
    // Per column: the row of its lowest and of its highest cell (0 or 1).
    std::array<uint8_t, 3> lowest{};
    std::array<uint8_t, 3> highest{};
    // Some column's lowest cell is on the upper row: a block of the bottom row may stand under it.
    bool overhang = false;
    std::array<SquareCoordinate, 4> cells{};
    // What a cut leaves: the shape and its place when the bottom row is cleared (top leftover)
    // or when the top row is (bottom leftover).
    uint8_t topLeftover = NoShape;
    SquareCoordinate topLeftoverOffset{};
    uint8_t bottomLeftover = NoShape;
    SquareCoordinate bottomLeftoverOffset{};
};

// Worked out once from the shapes' own table, so the two evaluations cannot disagree on a shape.
const std::array<ShapeMasks, 9>& Shapes() {
    static const std::array<ShapeMasks, 9> shapes = [] {
        std::array<ShapeMasks, 9> all{};
        for (size_t type = 0; type < all.size(); ++type) {
            const BlockShape& shape = GetBlockShape(static_cast<BlockType>(type));
            ShapeMasks& masks = all[type];
            masks.width = static_cast<uint8_t>(shape.columnsCount);
            masks.cellCount = static_cast<uint8_t>(shape.cellCount);
            masks.lowest.fill(1);
            for (size_t i = 0; i < shape.cellCount; ++i) {
                const SquareCoordinate cell = shape.cells[i];
                masks.cells[i] = cell;
                const auto column = static_cast<size_t>(cell.x);
                (cell.y == 0 ? masks.bottomRow : masks.topRow) |= static_cast<uint8_t>(1u << cell.x);
                masks.lowest[column] = std::min(masks.lowest[column], static_cast<uint8_t>(cell.y));
                masks.highest[column] = std::max(masks.highest[column], static_cast<uint8_t>(cell.y));
                masks.height = std::max(masks.height, static_cast<uint8_t>(cell.y + 1));
            }
            for (size_t column = 0; column < masks.width; ++column) {
                masks.overhang = masks.overhang || masks.lowest[column] == 1;
            }
            masks.topLeftover = static_cast<uint8_t>(shape.topLeftoverType);
            masks.topLeftoverOffset = shape.topLeftoverOffset.value_or(SquareCoordinate{});
            masks.bottomLeftover = static_cast<uint8_t>(shape.bottomLeftoverType);
            masks.bottomLeftoverOffset = shape.bottomLeftoverOffset.value_or(SquareCoordinate{});
        }
        return all;
    }();
    return shapes;
}

// Gravity's placing key: bottom row first, then the blocks without an overhang.
uint8_t PlacingKey(const ShapeMasks& shape, uint8_t row) {
    return static_cast<uint8_t>(2u * row + (shape.overhang ? 1u : 0u));
}
constexpr size_t PlacingKeys = 2 * static_cast<size_t>(Height);

// Lands a block of this shape in column x on the column heights: it stops at the first placed
// square under any of its columns. Raises the heights and marks its squares; its resting row.
// Inlined: it is the inner step of every trial move.
[[gnu::always_inline]] inline uint8_t Land(const ShapeMasks& shape, uint8_t x, uint8_t* heights,
                                           uint8_t* rows) {
    int32_t rest = 0;
    for (uint8_t column = 0; column < shape.width; ++column) {
        rest = std::max(rest, heights[x + column] - shape.lowest[column]);
    }
    for (uint8_t column = 0; column < shape.width; ++column) {
        heights[x + column] = static_cast<uint8_t>(rest + shape.highest[column] + 1);
    }
    rows[rest] |= static_cast<uint8_t>(shape.bottomRow << x);
    if (shape.topRow != 0) {
        rows[rest + 1] |= static_cast<uint8_t>(shape.topRow << x);
    }
    return static_cast<uint8_t>(rest);
}

uint16_t FullRows(const uint8_t* rows) {
    uint16_t full = 0;
    for (int32_t row = 0; row < Height; ++row) {
        full |= static_cast<uint16_t>(rows[row] == FullRow ? 1u << row : 0u);
    }
    return full;
}

bool IsFull(uint16_t fullRows, int32_t row) { return ((fullRows >> row) & 1u) != 0; }

} // namespace

bool FastMoveEvaluator::Load(const Board& gameBoard, const Board& spawningBoard) {
    _loaded = false;
    _gameCount = gameBoard.GetBlocks().size();
    _count = 0;
    _occupied.fill(0);
    const auto& shapes = Shapes();
    std::array<int32_t, Capacity> ids{};
    for (const Board* board : {&gameBoard, &spawningBoard}) {
        for (const BlockPtr& block : board->GetBlocks()) {
            const auto type = static_cast<size_t>(block->blockColorAndType.blockType);
            const SquareCoordinate at = block->worldCoordinate;
            if (_count == Capacity || type >= shapes.size() || at.x < 0 || at.y < 0) {
                return false;
            }
            const ShapeMasks& shape = shapes[type];
            if (at.x + shape.width > Width || at.y + shape.height > Height) {
                return false;
            }
            const auto y = static_cast<size_t>(at.y);
            const auto bottom = static_cast<uint8_t>(shape.bottomRow << at.x);
            const auto top = static_cast<uint8_t>(shape.topRow << at.x);
            if ((_occupied[y] & bottom) != 0 || (top != 0 && (_occupied[y + 1] & top) != 0)) {
                return false;
            }
            _occupied[y] |= bottom;
            if (top != 0) {
                _occupied[y + 1] |= top;
            }
            ids[_count] = block->ID;
            _pieces[_count++] = {static_cast<uint8_t>(at.x), static_cast<uint8_t>(at.y),
                                 static_cast<uint8_t>(type), BlockUtils::IsRainbowBlock(*block)};
        }
    }
    // The model finds and removes blocks by ID; two blocks with one ID are not this evaluator's.
    std::sort(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(_count));
    if (std::adjacent_find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(_count)) !=
        ids.begin() + static_cast<std::ptrdiff_t>(_count)) {
        return false;
    }

    PlacingOrder(_pieces, _count, _order);
    Heights heights{};
    RowMasks rows{};
    for (size_t step = 0; step < _count; ++step) {
        _heightsBefore[step] = heights;
        _rowsBefore[step] = rows;
        const Piece& piece = _pieces[_order[step]];
        _rank[_order[step]] = static_cast<uint8_t>(step);
        _steps[step] = {piece.shape, piece.x};
        _restingRow[step] = Land(shapes[piece.shape], piece.x, heights.data(), rows.data());
    }
    _loaded = true;
    return true;
}

std::optional<FastMoveEvaluator::Outcome> FastMoveEvaluator::Evaluate(size_t gameBlockIndex,
                                                                      int32_t draggingSquaresCount) const {
    if (!_loaded || gameBlockIndex >= _gameCount) {
        return std::nullopt;
    }
    const Piece& original = _pieces[gameBlockIndex];
    const auto& shapes = Shapes();
    const ShapeMasks& shape = shapes[original.shape];
    const int32_t x = original.x + draggingSquaresCount;
    if (x < 0 || x + shape.width > Width) {
        return std::nullopt;
    }
    // The moved block must stand on squares no other block covers, as in its drag range.
    const size_t y = original.y;
    const auto oldBottom = static_cast<uint8_t>(shape.bottomRow << original.x);
    const auto oldTop = static_cast<uint8_t>(shape.topRow << original.x);
    const auto newBottom = static_cast<uint8_t>(shape.bottomRow << x);
    const auto newTop = static_cast<uint8_t>(shape.topRow << x);
    if ((_occupied[y] & ~oldBottom & newBottom) != 0 ||
        (newTop != 0 && (_occupied[y + 1] & ~oldTop & newTop) != 0)) {
        return std::nullopt;
    }
    Piece moved = original;
    moved.x = static_cast<uint8_t>(x);

    const size_t first = _rank[gameBlockIndex];
    Heights heights = _heightsBefore[first];
    RowMasks rows = _rowsBefore[first];
    std::array<uint8_t, Capacity> restingRow; // NOLINT: written from `first` on before it is read
    restingRow[first] = Land(shape, moved.x, heights.data(), rows.data());
    for (size_t step = first + 1; step < _count; ++step) {
        restingRow[step] = Land(shapes[_steps[step].shape], _steps[step].x, heights.data(), rows.data());
    }
    if (FullRows(rows.data()) == 0) {
        return Outcome{};
    }

    Pieces fallen;
    for (size_t step = 0; step < _count; ++step) {
        const size_t index = _order[step];
        fallen[step] = index == gameBlockIndex ? moved : _pieces[index];
        fallen[step].y = step < first ? _restingRow[step] : restingRow[step];
    }
    return Chain(fallen, _count, rows);
}

void FastMoveEvaluator::PlacingOrder(const Pieces& pieces, size_t count,
                                     std::array<uint8_t, Capacity>& order) {
    // A counting sort on the key: stable, no allocation.
    const auto& shapes = Shapes();
    std::array<uint8_t, PlacingKeys + 1> starts{};
    for (size_t i = 0; i < count; ++i) {
        ++starts[PlacingKey(shapes[pieces[i].shape], pieces[i].y) + 1u];
    }
    for (size_t key = 1; key <= PlacingKeys; ++key) {
        starts[key] = static_cast<uint8_t>(starts[key] + starts[key - 1]);
    }
    for (size_t i = 0; i < count; ++i) {
        order[starts[PlacingKey(shapes[pieces[i].shape], pieces[i].y)]++] = static_cast<uint8_t>(i);
    }
}

void FastMoveEvaluator::Fall(Pieces& pieces, size_t count, RowMasks& rows) {
    std::array<uint8_t, Capacity> order; // NOLINT: PlacingOrder writes the first count
    PlacingOrder(pieces, count, order);
    const auto& shapes = Shapes();
    Heights heights{};
    rows.fill(0);
    for (size_t step = 0; step < count; ++step) {
        Piece& piece = pieces[order[step]];
        piece.y = Land(shapes[piece.shape], piece.x, heights.data(), rows.data());
    }
}

FastMoveEvaluator::Outcome FastMoveEvaluator::Chain(Pieces& pieces, size_t count, RowMasks& rows) {
    const auto& shapes = Shapes();
    Outcome outcome;
    for (uint16_t full = FullRows(rows.data()); full != 0; full = FullRows(rows.data())) {
        outcome.clearRows += std::popcount(full);

        // How many of each block's cells the full rows take.
        std::array<uint8_t, Capacity> cleared; // NOLINT: the first count are written here
        bool rainbowHit = false;
        for (size_t i = 0; i < count; ++i) {
            const Piece& piece = pieces[i];
            const ShapeMasks& shape = shapes[piece.shape];
            int32_t taken = IsFull(full, piece.y) ? std::popcount(shape.bottomRow) : 0;
            if (shape.topRow != 0 && IsFull(full, piece.y + 1)) {
                taken += std::popcount(shape.topRow);
            }
            cleared[i] = static_cast<uint8_t>(taken);
            rainbowHit = rainbowHit || (piece.rainbow && taken != 0);
        }

        // Rainbow pass: a rainbow block in a full row takes itself and every block sharing a
        // side with it, and a rainbow block so taken takes its own neighbours.
        std::array<bool, Capacity> exploded{};
        int32_t explodedCount = 0;
        if (rainbowHit) {
            std::array<uint8_t, Capacity> owner;
            owner.fill(NoPiece);
            for (size_t i = 0; i < count; ++i) {
                for (size_t c = 0; c < shapes[pieces[i].shape].cellCount; ++c) {
                    const SquareCoordinate cell = shapes[pieces[i].shape].cells[c];
                    owner[CellIndex(pieces[i].y + cell.y, pieces[i].x + cell.x)] = static_cast<uint8_t>(i);
                }
            }
            std::array<uint8_t, Capacity> queue; // NOLINT: filled before it is read
            size_t head = 0;
            size_t tail = 0;
            for (size_t i = 0; i < count; ++i) {
                if (pieces[i].rainbow && cleared[i] != 0) {
                    exploded[i] = true;
                    ++explodedCount;
                    queue[tail++] = static_cast<uint8_t>(i);
                }
            }
            static constexpr std::array<SquareCoordinate, 4> Sides{
                SquareCoordinate(-1, 0), SquareCoordinate(1, 0), SquareCoordinate(0, -1),
                SquareCoordinate(0, 1)};
            while (head < tail) {
                const Piece& piece = pieces[queue[head++]];
                const ShapeMasks& shape = shapes[piece.shape];
                for (size_t c = 0; c < shape.cellCount; ++c) {
                    for (const SquareCoordinate side : Sides) {
                        const int32_t row = piece.y + shape.cells[c].y + side.y;
                        const int32_t column = piece.x + shape.cells[c].x + side.x;
                        if (row < 0 || row >= Height || column < 0 || column >= Width) {
                            continue;
                        }
                        const uint8_t next = owner[CellIndex(row, column)];
                        if (next == NoPiece || exploded[next]) {
                            continue;
                        }
                        exploded[next] = true;
                        ++explodedCount;
                        if (pieces[next].rainbow) {
                            queue[tail++] = next;
                        }
                    }
                }
            }
        }

        // Row pass: the survivors keep their order; each cut block leaves its surviving row
        // behind as a new block of its colour, after them.
        size_t kept = 0;
        std::array<Piece, Capacity> leftovers; // NOLINT: the first leftoverCount are written
        size_t leftoverCount = 0;
        for (size_t i = 0; i < count; ++i) {
            if (exploded[i]) {
                continue;
            }
            const Piece piece = pieces[i];
            const ShapeMasks& shape = shapes[piece.shape];
            if (cleared[i] == 0) {
                pieces[kept++] = piece;
                continue;
            }
            ++explodedCount;
            if (cleared[i] == shape.cellCount) {
                continue;
            }
            const bool bottomCleared = IsFull(full, piece.y);
            const uint8_t leftover = bottomCleared ? shape.topLeftover : shape.bottomLeftover;
            const SquareCoordinate offset =
                bottomCleared ? shape.topLeftoverOffset : shape.bottomLeftoverOffset;
            leftovers[leftoverCount++] = {static_cast<uint8_t>(piece.x + offset.x),
                                          static_cast<uint8_t>(piece.y + offset.y), leftover, piece.rainbow};
        }
        for (size_t i = 0; i < leftoverCount; ++i) {
            pieces[kept++] = leftovers[i];
        }
        count = kept;
        outcome.explodedBlocksCount += explodedCount;
        Fall(pieces, count, rows);
    }
    return outcome;
}
