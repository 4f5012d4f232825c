// The table of block sprites, six colour rows of nine shapes, filled by the scene data.
#pragma once

#include "board/types/BlockColorAndType.h"
#include "board/types/BlockType.h"

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

struct SpriteType {
    BlockType blockType = BlockType::One_Square; // a label only: the look-up goes by position
    engine::SpritePtr sprite;
};

struct BlockSprite {
    std::string colorName; // a label only
    std::vector<SpriteType> spriteTypes;
};

// The rows must be in colour-index order 0 to 5 (5 the rainbow) and each row's sprites in
// block-type order (One_Square 0 to Four_Square 8).
class BoardBlockSpritesManager final : public engine::Behaviour<BoardBlockSpritesManager> {
public:
    BoardBlockSpritesManager() = default;
    explicit BoardBlockSpritesManager(std::vector<BlockSprite> blockSprites)
        : _blockSprites(std::move(blockSprites)) {}

    // Null for a colour outside 0 to 5, or a place the table does not fill.
    [[nodiscard]] engine::SpritePtr GetBlockSprite(const BlockColorAndType& blockColorAndType) const;

    [[nodiscard]] const std::vector<BlockSprite>& BlockSprites() const { return _blockSprites; }
    void SetBlockSprites(std::vector<BlockSprite> blockSprites) { _blockSprites = std::move(blockSprites); }

private:
    std::vector<BlockSprite> _blockSprites;
};
