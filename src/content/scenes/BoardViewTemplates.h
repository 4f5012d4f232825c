// What the editor would have made for the board view: the block view templates per shape (the
// ordinary colours and the rainbow), the explosion effect per colour, the 24 pools that hold
// them, the block sprite table, and the board view object itself.
#pragma once

#include "board/types/BlockType.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
}
class BoardGUI;
struct BlockSprite;

namespace content {

class SpriteLibrary;

class BoardViewTemplates {
public:
    BoardViewTemplates() = delete;

    // Sorting orders of a block view's parts and of the effects, back to front.
    static constexpr int32_t ShadowOrder = 9;
    static constexpr int32_t BlockOrder = 10;
    static constexpr int32_t OverLayerOrder = 11;
    static constexpr int32_t ElectricOrder = 12;
    static constexpr int32_t HintArrowOrder = 13;
    static constexpr int32_t HintArrowForegroundOrder = 14;
    static constexpr int32_t ExplosionOrder = 20;
    // Objects made per pool at scene load; a pool grows by as many when it runs low.
    static constexpr int32_t BlockPoolSize = 10;
    static constexpr int32_t ExplosionPoolSize = 16;

    // A block view template: the block's sprite (colour 0, or the rainbow's), a box collider
    // over the shape's bounding box on the layer "Block", a BlockGUI, and the children
    // "Shadow", "OverLayer", "HintArrowBackground" (with its arrow) and "Ellectric", inactive.
    [[nodiscard]] static engine::SceneObject* MakeBlockTemplate(const SpriteLibrary& sprites, BlockType shape,
                                                                bool rainbow);
    // An explosion effect template of one explosion pool value: a burst of the colour's sparks
    // and shards, returned to its pool by an AutoKillObjectPool.
    [[nodiscard]] static engine::SceneObject* MakeExplosionTemplate(const SpriteLibrary& sprites,
                                                                    int32_t explosionType);
    // The sprite table of the board view: six colour rows of nine shapes.
    [[nodiscard]] static std::vector<BlockSprite> BlockSpriteTable(const SpriteLibrary& sprites);

    // The scene's pools: a PoolManager on a new root object "PoolManager" with one child per
    // key (9 normal, 9 rainbow, 6 explosion), each carrying its pool component. The pools
    // register when the scene's build ends (or at once outside a scene build).
    static engine::SceneObject* AddPools(const SpriteLibrary& sprites);
    // The board view on a new child "BoardGUI" of parent (or a root), with its sprite table.
    static BoardGUI* AddBoardView(const SpriteLibrary& sprites, engine::SceneObject* parent);
};

} // namespace content
