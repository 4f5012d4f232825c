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
__extension__ using FastRowBits = unsigned __int128;
static_assert(BoardDefinition::Width <= 8 && BoardDefinition::Height + 1 <= 16,
              "a row is a byte of a word of rows, and a block's top row may reach one past the grid");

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
    // The cells in the bottom and in the top row.
    uint8_t bottomCount = 0;
    uint8_t topCount = 0;
    // Bit x: column x of the bottom row and of the row above it.
    uint8_t bottomRow = 0;
    uint8_t topRow = 0;
    // Per column: the row of its lowest and of its highest cell (0 or 1).
    std::array<uint8_t, 3> lowest{};
    std::array<uint8_t, 3> highest{};
    // Some column's lowest cell is on the upper row: a block of the bottom row may stand under it.
    bool overhang = false;
    std::array<SquareCoordinate, 4> cells{};
    // The same, one byte a column for the landing: all ones under the shape's width, one less
    // than the lowest cell's row (one or zero), and one more than the highest cell's row.
    uint64_t widthBytes = 0;
    uint64_t lowestComplement = 0;
    uint64_t highestAbove = 0;
    // The bottom row in the low byte and the top row in the high byte.
    uint16_t rowPattern = 0;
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
                const unsigned lane = 8u * static_cast<unsigned>(column);
                masks.widthBytes |= uint64_t{0xffu} << lane;
                masks.lowestComplement |= uint64_t{1u - masks.lowest[column]} << lane;
                masks.highestAbove |= uint64_t{masks.highest[column] + 1u} << lane;
            }
            masks.bottomCount = static_cast<uint8_t>(std::popcount(masks.bottomRow));
            masks.topCount = static_cast<uint8_t>(std::popcount(masks.topRow));
            masks.rowPattern = static_cast<uint16_t>(masks.bottomRow | (masks.topRow << 8u));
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

// A byte in each of the eight lanes of a word.
constexpr uint64_t EachByte = 0x0101010101010101u;

// The squares a block of this shape covers standing in column x on this row.
FastRowBits SquaresOf(const ShapeMasks& shape, uint8_t x, uint8_t row) {
    return static_cast<FastRowBits>(static_cast<uint16_t>(shape.rowPattern << x)) << (8u * row);
}

// All ones in every byte where the two words differ, zero where they agree.
uint64_t DifferentBytes(uint64_t a, uint64_t b) {
    constexpr uint64_t Low7 = 0x7f7f7f7f7f7f7f7fu;
    const uint64_t differ = a ^ b;
    const uint64_t high = (((differ & Low7) + Low7) | differ) & ~Low7;
    return (high >> 7u) * 0xffu;
}

// Lands a block of this shape in column x on the column heights: it stops at the first placed
// square under any of its columns. Raises the heights and adds its squares to the rows; its
// resting row. Heights and rows stay in registers, so one landing waits only on the arithmetic
// of the one before it. Inlined: it is the inner step of every trial move.
[[gnu::always_inline]] inline uint8_t Land(const ShapeMasks& shape, uint8_t x, uint64_t& heights,
                                           FastRowBits& rows) {
    const unsigned shift = 8u * x;
    // Byte c: the height of column x + c, less its lowest cell, plus one (never below one on a
    // column the shape covers, zero past its width).
    const uint64_t tops = ((heights >> shift) & shape.widthBytes) + shape.lowestComplement;
    const auto rest =
        static_cast<uint32_t>(std::max({tops & 0xffu, (tops >> 8u) & 0xffu, (tops >> 16u) & 0xffu}) - 1u);
    const uint64_t raised = ((rest * EachByte) & shape.widthBytes) + shape.highestAbove;
    heights = (heights & ~(shape.widthBytes << shift)) | (raised << shift);
    rows |= SquaresOf(shape, x, static_cast<uint8_t>(rest));
    return static_cast<uint8_t>(rest);
}

// A full row is a byte of all ones: bit y of the result for row y.
uint16_t FullRows(FastRowBits rows) {
    uint16_t full = 0;
    for (int32_t row = 0; row < Height; ++row) {
        const auto squares = static_cast<uint8_t>(rows >> (8u * static_cast<unsigned>(row)));
        full |= static_cast<uint16_t>(squares == FullRow ? 1u << row : 0u);
    }
    return full;
}

// Whether any row is full, a byte of all ones, tested on both words at once.
bool AnyFullRow(FastRowBits rows) {
    constexpr uint64_t Low7 = 0x7f7f7f7f7f7f7f7fu;
    const auto lanes = [](uint64_t word) {
        const uint64_t empty = ~word; // a full row is an empty byte here
        return ~(((empty & Low7) + Low7) | empty | Low7);
    };
    return (lanes(static_cast<uint64_t>(rows)) | lanes(static_cast<uint64_t>(rows >> 64u))) != 0;
}

bool IsFull(uint16_t fullRows, int32_t row) { return ((fullRows >> row) & 1u) != 0; }

} // namespace

bool FastMoveEvaluator::Load(const Board& gameBoard, const Board& spawningBoard) {
    _loaded = false;
    _gameCount = gameBoard.GetBlocks().size();
    _count = 0;
    _occupied.fill(0);
    const auto& shapes = Shapes();
    std::array<int32_t, Capacity> ids; // NOLINT: the first _count are written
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
    Heights heights = 0;
    RowBits rows = 0;
    for (size_t step = 0; step < _count; ++step) {
        _heightsBefore[step] = heights;
        _rowsBefore[step] = rows;
        const Piece& piece = _pieces[_order[step]];
        _rank[_order[step]] = static_cast<uint8_t>(step);
        _steps[step] = {shapes[piece.shape].widthBytes << (8u * piece.x), piece.shape, piece.x};
        _restingRow[step] = Land(shapes[piece.shape], piece.x, heights, rows);
    }
    _heightsBefore[_count] = heights;
    _rowsBefore[_count] = rows;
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

    // The move's gravity against the position's own: `changed` holds all ones in the byte of
    // every column whose height differs from the position's after the same step, and only a
    // piece over such a column is landed again. The squares of the pieces that moved come out
    // of the position's fallen rows and their new squares go in.
    const size_t first = _rank[gameBlockIndex];
    struct Relanded {
        uint8_t step;
        uint8_t row;
    };
    std::array<Relanded, Capacity> relanded; // NOLINT: the first relandedCount are written
    size_t relandedCount = 0;
    RowBits removed = SquaresOf(shape, original.x, _restingRow[first]);
    RowBits added = 0;
    Heights heights = _heightsBefore[first];
    relanded[relandedCount++] = {static_cast<uint8_t>(first), Land(shape, moved.x, heights, added)};
    uint64_t changed = DifferentBytes(heights, _heightsBefore[first + 1]);
    for (size_t step = first + 1; step < _count && changed != 0; ++step) {
        const Step& next = _steps[step];
        if ((next.columns & changed) == 0) {
            continue;
        }
        const ShapeMasks& nextShape = shapes[next.shape];
        removed |= SquaresOf(nextShape, next.x, _restingRow[step]);
        // Where no column differs, the heights are the position's own.
        heights = (_heightsBefore[step] & ~changed) | (heights & changed);
        relanded[relandedCount++] = {static_cast<uint8_t>(step), Land(nextShape, next.x, heights, added)};
        changed = DifferentBytes(heights, _heightsBefore[step + 1]);
    }
    const RowBits rows = (_rowsBefore[_count] & ~removed) | added;
    if (!AnyFullRow(rows)) {
        return Outcome{};
    }

    std::array<uint8_t, Capacity> restingRow; // NOLINT: the first _count are copied here
    std::copy_n(_restingRow.begin(), _count, restingRow.begin());
    for (size_t i = 0; i < relandedCount; ++i) {
        restingRow[relanded[i].step] = relanded[i].row;
    }
    Pieces fallen; // NOLINT: the first _count are written here
    for (size_t step = 0; step < _count; ++step) {
        const size_t index = _order[step];
        fallen[step] = index == gameBlockIndex ? moved : _pieces[index];
        fallen[step].y = restingRow[step];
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

FastMoveEvaluator::RowBits FastMoveEvaluator::Fall(Pieces& pieces, size_t count) {
    std::array<uint8_t, Capacity> order; // NOLINT: PlacingOrder writes the first count
    PlacingOrder(pieces, count, order);
    const auto& shapes = Shapes();
    Heights heights = 0;
    RowBits rows = 0;
    for (size_t step = 0; step < count; ++step) {
        Piece& piece = pieces[order[step]];
        piece.y = Land(shapes[piece.shape], piece.x, heights, rows);
    }
    return rows;
}

FastMoveEvaluator::Outcome FastMoveEvaluator::Chain(Pieces& pieces, size_t count, RowBits rows) {
    const auto& shapes = Shapes();
    Outcome outcome;
    for (uint16_t full = FullRows(rows); full != 0; full = FullRows(rows)) {
        outcome.clearRows += std::popcount(full);

        // How many of each block's cells the full rows take.
        std::array<uint8_t, Capacity> cleared; // NOLINT: the first count are written here
        bool rainbowHit = false;
        for (size_t i = 0; i < count; ++i) {
            const Piece& piece = pieces[i];
            const ShapeMasks& shape = shapes[piece.shape];
            int32_t taken = IsFull(full, piece.y) ? shape.bottomCount : 0;
            if (shape.topRow != 0 && IsFull(full, piece.y + 1)) {
                taken += shape.topCount;
            }
            cleared[i] = static_cast<uint8_t>(taken);
            rainbowHit = rainbowHit || (piece.rainbow && taken != 0);
        }

        // Rainbow pass: a rainbow block in a full row takes itself and every block sharing a
        // side with it, and a rainbow block so taken takes its own neighbours.
        std::array<bool, Capacity> exploded; // NOLINT: the first count are cleared here
        std::fill_n(exploded.begin(), count, false);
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
        rows = Fall(pieces, count);
    }
    return outcome;
}
