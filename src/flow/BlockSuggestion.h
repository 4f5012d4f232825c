// One entry of the suggestion ghost's sprite table: the shape it is for and its sprite.
#pragma once

#include "board/types/BlockType.h"

#include "engine/render/Sprite.h"

struct BlockSuggestion {
    BlockType blockType = BlockType::One_Square; // a label; the table is read by position
    engine::SpritePtr sprite;
};
