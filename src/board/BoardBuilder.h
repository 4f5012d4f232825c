// Collects the block list of a new board, then builds the board.
#pragma once

#include "board/Block.h"
#include "board/Board.h"

#include <vector>

class BoardBuilder {
public:
    BoardBuilder() = default;
    // Starts from a copy of the list; the caller's list is not kept.
    explicit BoardBuilder(const std::vector<BlockPtr>& blocks) : _boardConfig(blocks) {}

    [[nodiscard]] const std::vector<BlockPtr>& BoardConfig() const { return _boardConfig; }
    void SetBoardConfig(std::vector<BlockPtr> blocks) { _boardConfig = std::move(blocks); }

    // Appends a block.
    BoardBuilder& SetBlock(BlockPtr block) {
        _boardConfig.push_back(std::move(block));
        return *this;
    }

    [[nodiscard]] Board Build() const { return Board(*this); }

private:
    std::vector<BlockPtr> _boardConfig;
};
