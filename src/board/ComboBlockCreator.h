// Makes the leftover blocks of one combo step.
#pragma once

#include "board/Board.h"
#include "board/ComboResults.h"
#include "board/types/BlockColorAndType.h"
#include "board/types/SquareCoordinate.h"

#include <vector>

class ComboBlockCreator {
public:
    // The Part results of one step, in the board order of their cut blocks.
    explicit ComboBlockCreator(std::vector<BlockComboCheck> blockCombos)
        : _blockCombos(std::move(blockCombos)) {}

    // The board with one leftover appended for each entry, in order. A leftover is a new block
    // with a new ID from the run's one counter, lastWorldCoordinate (0, 0), standing where the
    // surviving row of its cut block was; it falls only with the next gravity.
    [[nodiscard]] Board CreateBlocks(const Board& gameBoard) const;

    [[nodiscard]] const std::vector<BlockComboCheck>& BlockCombos() const { return _blockCombos; }

private:
    std::vector<BlockComboCheck> _blockCombos;

    [[nodiscard]] static Board CreateABlock(const Board& gameBoard, BlockColorAndType blockColorAndType,
                                            SquareCoordinate leftoverBlockCoordinate);
};
