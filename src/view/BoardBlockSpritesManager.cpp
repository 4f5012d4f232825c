// Looking a block's sprite up by colour row and shape column.
#include "view/BoardBlockSpritesManager.h"

// Finds a sprite by position alone: the colour index picks the row and the block type's number the
// column, so a table with only five rows gives null for colour 5 rather than reading past its end.
engine::SpritePtr BoardBlockSpritesManager::GetBlockSprite(const BlockColorAndType& blockColorAndType) const {
    const int32_t color = blockColorAndType.blockColor;
    const auto shape = static_cast<int32_t>(blockColorAndType.blockType);
    if (color < 0 || color > 5 || color >= static_cast<int32_t>(_blockSprites.size())) {
        return nullptr;
    }
    const std::vector<SpriteType>& row = _blockSprites[static_cast<size_t>(color)].spriteTypes;
    if (shape < 0 || shape >= static_cast<int32_t>(row.size())) {
        return nullptr;
    }
    return row[static_cast<size_t>(shape)].sprite;
}
