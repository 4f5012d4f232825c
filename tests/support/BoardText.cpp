// Reading and writing board pictures.
#include "BoardText.h"

#include "board/BlockFactory.h"
#include "board/BlockShapes.h"
#include "board/types/BlockPoolType.h"
#include "board/types/BoardDefinition.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Converts between multi-line text pictures and Board objects. Reading splits the text into
// trimmed rows, groups the squares by letter, matches each group against the shape table from its
// bounding-box corner and makes a block there. Writing paints the blocks' world cells onto a blank
// grid and adds a legend. Both directions flip vertically, since text runs top down while y grows
// upwards. Once a board has blocks, its printed text cannot be read back, because the legend lines
// are not valid rows.
constexpr std::string_view Symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string_view Trim(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    // For a blank line npos would reach substr as the start and throw; the empty view lets the
    // caller drop the line instead.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

std::string Describe(const std::set<std::pair<int32_t, int32_t>>& cells) {
    std::ostringstream out;
    bool first = true;
    for (const auto& [y, x] : cells) {
        out << (first ? "" : ", ") << "(" << y << ", " << x << ")";
        first = false;
    }
    return out.str();
}

// The shape whose cells, put at the lower-left corner of the cells' bounding box, are exactly `cells`.
BlockType ShapeOf(const std::set<std::pair<int32_t, int32_t>>& cells, SquareCoordinate corner) {
    // Relies on the shapes being numbered from 0 with None straight after the last; None then
    // doubles as the "no match" result.
    for (int32_t value = 0; value < static_cast<int32_t>(BlockType::None); ++value) {
        const auto type = static_cast<BlockType>(value);
        const BlockShape& shape = GetBlockShape(type);
        std::set<std::pair<int32_t, int32_t>> shapeCells;
        for (size_t i = 0; i < shape.cellCount; ++i) {
            // Shape cells are offsets: with the corner at (0, 3), a cell at y 1, x 0 becomes (1,
            // 3).
            shapeCells.emplace(corner.y + shape.cells[i].y, corner.x + shape.cells[i].x);
        }
        if (shapeCells == cells) {
            return type;
        }
    }
    return BlockType::None;
}

// The casts keep the number, so both pool enums must number the shapes as BlockType does.
PoolKey PoolKeyFor(int32_t color, BlockType type) {
    if (color == Rainbow) {
        return static_cast<SpecialBlockPoolType>(type);
    }
    return static_cast<NormalBlockPoolType>(type);
}

} // namespace

Board BoardFromText(std::string_view picture, const std::map<char, int32_t>& legend) {
    std::vector<std::string_view> rows;
    size_t start = 0;
    // Ends because the last line sets start to size + 1: "ab\ncd" gives starts 0, 3, then 6, past
    // size 5. A final newline only adds an empty line, which is dropped.
    while (start <= picture.size()) {
        const size_t end = std::min(picture.find('\n', start), picture.size());
        const std::string_view line = Trim(picture.substr(start, end - start));
        if (!line.empty()) {
            rows.push_back(line);
        }
        start = end + 1;
    }
    if (rows.size() > static_cast<size_t>(BoardDefinition::Height)) {
        throw std::invalid_argument("board picture has " + std::to_string(rows.size()) +
                                    " rows; a board has " + std::to_string(BoardDefinition::Height));
    }

    std::map<char, std::set<std::pair<int32_t, int32_t>>> cellsByLetter;
    for (size_t line = 0; line < rows.size(); ++line) {
        const int32_t y = static_cast<int32_t>(rows.size() - 1 - line);
        const std::string_view row = rows[line];
        if (row.size() != static_cast<size_t>(BoardDefinition::Width)) {
            throw std::invalid_argument("board picture row " + std::to_string(y) + " \"" + std::string(row) +
                                        "\" has " + std::to_string(row.size()) + " squares; a row has " +
                                        std::to_string(BoardDefinition::Width));
        }
        for (int32_t x = 0; x < BoardDefinition::Width; ++x) {
            const char symbol = row[static_cast<size_t>(x)];
            if (symbol == '.') {
                continue;
            }
            // The cast matters: isalpha is undefined for a negative char, which a non-ASCII byte
            // can be.
            if (std::isalpha(static_cast<unsigned char>(symbol)) == 0) {
                throw std::invalid_argument(std::string("board picture row ") + std::to_string(y) + " has '" +
                                            symbol + "' at column " + std::to_string(x) +
                                            "; use '.' or a block letter");
            }
            cellsByLetter[symbol].emplace(y, x);
        }
    }
    // Catches a mistyped legend letter, which would otherwise leave the intended block at colour 0
    // unnoticed.
    for (const auto& [letter, color] : legend) {
        if (!cellsByLetter.contains(letter)) {
            throw std::invalid_argument(std::string("board legend names '") + letter + "' (colour " +
                                        std::to_string(color) + ") but the picture has no such block");
        }
    }

    std::vector<BlockPtr> blocks;
    // The map sorts its char keys, which puts capitals before small letters and so fixes the block
    // list order.
    for (const auto& [letter, cells] : cellsByLetter) {
        int32_t minY = BoardDefinition::Height;
        int32_t minX = BoardDefinition::Width;
        for (const auto& [y, x] : cells) {
            minY = std::min(minY, y);
            minX = std::min(minX, x);
        }
        // The smallest y and smallest x may come from different cells, so the corner itself need
        // not be covered.
        const SquareCoordinate corner(minY, minX);
        const BlockType type = ShapeOf(cells, corner);
        if (type == BlockType::None) {
            throw std::invalid_argument(std::string("board picture block '") + letter + "' covers " +
                                        Describe(cells) + ", which is none of the nine shapes");
        }
        const auto found = legend.find(letter);
        const int32_t color = found == legend.end() ? 0 : found->second;
        blocks.push_back(BlockFactory::GetBlock(
            Block::GetID(), BlockColorAndType(color, type, PoolKeyFor(color, type)), corner, corner));
    }
    return Board(std::move(blocks));
}

std::string BoardToText(const Board& board) {
    // Indexed by y, so rows[0] is the bottom row; the output loop walks it backwards.
    std::vector<std::string> rows(static_cast<size_t>(BoardDefinition::Height),
                                  std::string(static_cast<size_t>(BoardDefinition::Width), '.'));
    const auto& blocks = board.GetBlocks();
    std::ostringstream legend;
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Symbols holds 62 characters, so blocks from index 62 on share '*'.
        const char symbol = i < Symbols.size() ? Symbols[i] : '*';
        const Block& block = *blocks[i];
        for (const SquareCoordinate& cell : block.WorldCoordinates()) {
            // Skipping keeps the indexing below in bounds; a block outside the board still gets
            // its legend line.
            if (!BoardDefinition::Contains(cell)) {
                continue;
            }
            char& square = rows[static_cast<size_t>(cell.y)][static_cast<size_t>(cell.x)];
            // A third block on a square finds '#', not '.', and leaves it '#'.
            square = square == '.' ? symbol : '#';
        }
        legend << symbol << ' ' << BlockTypeName(block.Type()) << " colour "
               << block.blockColorAndType.blockColor << " at (" << block.worldCoordinate.y << ", "
               << block.worldCoordinate.x << ")\n";
    }
    std::string text = "\n";
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        text += *row + "\n";
    }
    return text + legend.str();
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Board's namespace.
void PrintTo(const Board& board, std::ostream* stream) { *stream << BoardToText(board); }
