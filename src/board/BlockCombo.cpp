// What a combo does to one block: the cleared cells it marks, and the leftover of a cut block.
#include "board/Block.h"

#include "board/BlockUtils.h"
#include "board/ComboResults.h"
#include "board/types/Check.h"

void Block::Flash() { _comboCoordinates = WorldCoordinates(); }

BlockComboCheck Block::CheckCombo(const std::vector<SquareCoordinate>& comboCoordinates) {
    _comboCoordinates.clear();
    for (const SquareCoordinate& coordinate : comboCoordinates) {
        if (BlockUtils::ContainCoordinate(*this, coordinate)) {
            _comboCoordinates.push_back(coordinate);
        }
    }
    if (_comboCoordinates.empty()) {
        return BlockComboCheck(BlockExplodedType::None);
    }
    if (_comboCoordinates.size() == LocalCells().size()) {
        return BlockComboCheck(BlockExplodedType::Whole);
    }
    // Cut: every shape is at most two rows high, so one row is cleared and the other survives.
    const bool bottomCleared = BlockUtils::IsExplodedAtTheBottom(*this, _comboCoordinates);
    const BlockType leftoverType = bottomCleared ? TopLeftoverType() : BottomLeftoverType();
    const std::optional<SquareCoordinate> leftoverCoordinate =
        bottomCleared ? TopLeftoverWorldCoordinate() : BottomLeftoverWorldCoordinate();
    GT_CHECK(leftoverType != BlockType::None && leftoverCoordinate.has_value(),
             "only two-row shapes can be cut, and each row of them leaves a leftover");
    return BlockComboCheck(BlockExplodedType::Part, blockColorAndType.blockColor, leftoverType,
                           *leftoverCoordinate);
}
