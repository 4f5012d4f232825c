// The board view's templates, pools and sprite table, as scene data.
#include "content/scenes/BoardViewTemplates.h"

#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"

#include "view/BlockGUI.h"
#include "view/BoardBlockSpritesManager.h"
#include "view/BoardGUI.h"
#include "view/ParticleBurst.h"
#include "view/SpriteFlipbook.h"
#include "view/pools/AutoKillObjectPool.h"
#include "view/pools/ObjectPoolBlockExplosion.h"
#include "view/pools/ObjectPoolNormalBlock.h"
#include "view/pools/ObjectPoolSpecialBlock.h"
#include "view/pools/PoolManager.h"

#include "board/types/BlockDefinition.h"
#include "board/types/BlockExplosionPoolType.h"
#include "board/types/BlockPoolType.h"
#include "board/types/BoardDefinition.h"
#include "generation/BlockColor.h"

#include "engine/core/SceneObject.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <string>

namespace content {

namespace {

constexpr int32_t ShapeCount = ArtLibrary::ShapeCount;
constexpr float ElectricFrameSeconds = 0.06f; // the electric flicker's frame time

// Makes a child of parent that draws one sprite at the given sorting order and leaves it switched
// off, so a new block shows none of its extra parts. The returned object lets the caller add to
// the part, as the overlay, arrow and electric parts do.
engine::SceneObject* AddPart(engine::SceneObject* parent, std::string_view name,
                             const engine::SpritePtr& sprite, int32_t order) {
    engine::SceneObject* part = engine::SceneObject::Create(std::string(name), parent);
    part->AddComponent<engine::SpriteRenderer>(sprite, order);
    part->SetActive(false);
    return part;
}

// The colour index whose art an explosion pool value shows.
int32_t ColorOfExplosion(int32_t explosionType) {
    // Explosion pools are keyed by enum value but the art by colour index, so the table is
    // searched backwards, from value to index. The two numberings need not agree: if the table
    // held value 3 at index 1, type 3 would give colour 1. The first match wins.
    for (int32_t color = 0; color < BlockColor::ColorCount; ++color) {
        if (static_cast<int32_t>(BlockColor::BlockExplosionType[static_cast<size_t>(color)]) ==
            explosionType) {
            return color;
        }
    }
    // A value that is not in the table falls back to colour 0, so the caller still gets a valid
    // art index.
    return 0;
}

} // namespace

engine::SceneObject* BoardViewTemplates::MakeBlockTemplate(const SpriteLibrary& sprites, BlockType shape,
                                                           bool rainbow) {
    const auto shapeIndex = static_cast<int32_t>(shape);
    // Ordinary templates are made per shape, not per colour, and carry colour 0's sprite. The
    // rainbow template takes its own colour index, which also picks its shadow sprite below.
    const int32_t color = rainbow ? BlockColor::IndexSpecialBlockColor : 0;
    engine::SceneObject* view = engine::SceneObject::CreateTemplate(
        std::string(rainbow ? "RainbowBlock" : "Block") + std::to_string(shapeIndex));
    view->SetLayer(std::string(BlockDefinition::LayerMaskName));
    view->AddComponent<engine::SpriteRenderer>(sprites.Block(color, shape), BlockOrder);

    // The shape's extent is its highest cell index plus one on each axis. Starting from 1 keeps
    // the extent valid whatever the cells are. This needs a first pass, because each collider
    // offset below depends on the final size.
    int32_t columns = 1;
    int32_t rows = 1;
    for (const SquareCoordinate cell : ArtLibrary::ShapeCells(shapeIndex)) {
        columns = std::max(columns, cell.x + 1);
        rows = std::max(rows, cell.y + 1);
    }
    // One box per square: a box round the whole shape would also cover an L's empty corner,
    // where a touch meant for the block sitting in that corner would pick the L instead.
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    for (const SquareCoordinate cell : ArtLibrary::ShapeCells(shapeIndex)) {
        // Offsets are measured from the middle of the shape's bounding box, so the boxes centre on
        // the block's origin. With three columns, cells 0, 1 and 2 land at -1, 0 and +1 squares;
        // with two columns, cells 0 and 1 land at -0.5 and +0.5.
        view->AddComponent<engine::BoxCollider2D>(
            engine::Vector2{Square, Square},
            engine::Vector2{(static_cast<float>(cell.x) - static_cast<float>(columns - 1) / 2.0f) * Square,
                            (static_cast<float>(cell.y) - static_cast<float>(rows - 1) / 2.0f) * Square});
    }

    // The shadow reuses the block's own sprite and differs by its sorting order, one step behind
    // the block.
    AddPart(view, BlockDefinition::ShadowGraphicName, sprites.Block(color, shape), ShadowOrder);
    engine::SceneObject* overLayer =
        AddPart(view, BlockDefinition::OverLayerName, sprites.Get(ArtLibrary::GameOverName(shapeIndex)),
                OverLayerOrder);
    overLayer->GetComponent<engine::SpriteRenderer>()->color.a = 0.0f; // fades in at the break
    engine::SceneObject* arrow = AddPart(view, BlockDefinition::HintArrowGraphicName,
                                         sprites.Get("HintArrowBackground"), HintArrowOrder);
    // The arrow hangs under its background and is not switched off itself; the background it
    // belongs to is. Its order is one above the background's, so it is drawn in front.
    engine::SceneObject::Create("HintArrow", arrow)
        ->AddComponent<engine::SpriteRenderer>(sprites.Get("HintArrow"), HintArrowForegroundOrder);
    engine::SceneObject* electric =
        AddPart(view, BlockDefinition::EllectricGraphicName,
                sprites.Get(ArtLibrary::ElectricName(shapeIndex, 0)), ElectricOrder);
    // The renderer already holds frame 0, the same sprite the flipbook's list starts with. One
    // pass through the list takes ElectricFrames times 0.06 seconds, so adding frames lengthens
    // the cycle unless the frame time is shortened.
    std::vector<engine::SpritePtr> frames;
    frames.reserve(ArtLibrary::ElectricFrames);
    for (int32_t frame = 0; frame < ArtLibrary::ElectricFrames; ++frame) {
        frames.push_back(sprites.Get(ArtLibrary::ElectricName(shapeIndex, frame)));
    }
    electric->AddComponent<SpriteFlipbook>(std::move(frames), ElectricFrameSeconds);

    // Added last, when the renderer, the colliders and the named children are all in place.
    view->AddComponent<BlockGUI>();
    return view;
}

engine::SceneObject* BoardViewTemplates::MakeExplosionTemplate(const SpriteLibrary& sprites,
                                                               int32_t explosionType) {
    // The template's name keeps the pool value, while its sparks and shards are looked up by the
    // colour index found here.
    const int32_t color = ColorOfExplosion(explosionType);
    engine::SceneObject* effect =
        engine::SceneObject::CreateTemplate("BlockExplosion" + std::to_string(explosionType));
    // The burst keeps its default settings except for the sorting order, which puts it in front of
    // every part of a block view.
    ParticleBurst::Settings look;
    look.sortingOrder = ExplosionOrder;
    effect->AddComponent<ParticleBurst>(sprites.Get(ArtLibrary::SparkName(color)),
                                        sprites.Get(ArtLibrary::ShardName(color)), look);
    effect->AddComponent<AutoKillObjectPool>();
    return effect;
}

std::vector<BlockSprite> BoardViewTemplates::BlockSpriteTable(const SpriteLibrary& sprites) {
    // The position in this list is the colour index, so the order must follow BlockColor's. If
    // ColorCount grew without a name being added here, the list would still compile, with null
    // pointers at the end.
    static constexpr std::array<const char*, BlockColor::ColorCount> ColorNames{"Red",  "Blue",   "Green",
                                                                                "Pink", "Yellow", "Rainbow"};
    std::vector<BlockSprite> table;
    for (int32_t color = 0; color < BlockColor::ColorCount; ++color) {
        // Each row is filled in shape order and also stores the BlockType beside each sprite. Six
        // colours of nine shapes make 54 entries.
        BlockSprite row{ColorNames[static_cast<size_t>(color)], {}};
        for (int32_t shape = 0; shape < ShapeCount; ++shape) {
            const auto type = static_cast<BlockType>(shape);
            row.spriteTypes.push_back({type, sprites.Block(color, type)});
        }
        table.push_back(std::move(row));
    }
    return table;
}

engine::SceneObject* BoardViewTemplates::AddPools(const SpriteLibrary& sprites) {
    engine::SceneObject* root = engine::SceneObject::Create("PoolManager");
    root->AddComponent<PoolManager>();
    for (int32_t shape = 0; shape < ShapeCount; ++shape) {
        const auto type = static_cast<BlockType>(shape);
        engine::SceneObject* normal =
            engine::SceneObject::Create("NormalBlockPool" + std::to_string(shape), root);
        // The shape's number is used for both the template and the pool key, so
        // NormalBlockPoolType must number its values as BlockType does. With nine shapes, the
        // normal and rainbow pools together start with 18 times 10, or 180, block views.
        normal->AddComponent<ObjectPoolNormalBlock>(MakeBlockTemplate(sprites, type, false),
                                                    static_cast<NormalBlockPoolType>(shape), BlockPoolSize);
    }
    for (int32_t shape = 0; shape < ShapeCount; ++shape) {
        const auto type = static_cast<BlockType>(shape);
        engine::SceneObject* special =
            engine::SceneObject::Create("SpecialBlockPool" + std::to_string(shape), root);
        special->AddComponent<ObjectPoolSpecialBlock>(
            MakeBlockTemplate(sprites, type, true), static_cast<SpecialBlockPoolType>(shape), BlockPoolSize);
    }
    for (int32_t explosion = 0; explosion < BlockColor::ColorCount; ++explosion) {
        engine::SceneObject* effects =
            engine::SceneObject::Create("BlockExplosionPool" + std::to_string(explosion), root);
        // The loop counter is itself the pool value here, not a colour index;
        // MakeExplosionTemplate does the translation. The pool values therefore have to run from 0
        // to ColorCount - 1. Six pools of 16 make 96 effects at the start.
        effects->AddComponent<ObjectPoolBlockExplosion>(MakeExplosionTemplate(sprites, explosion),
                                                        static_cast<BlockExplosionPoolType>(explosion),
                                                        ExplosionPoolSize);
    }
    return root;
}

BoardGUI* BoardViewTemplates::AddBoardView(const SpriteLibrary& sprites, engine::SceneObject* parent) {
    engine::SceneObject* object = engine::SceneObject::Create("BoardGUI", parent);
    // The sprite table goes onto the same object first, so it is in place by the time BoardGUI is
    // added.
    object->AddComponent<BoardBlockSpritesManager>(BlockSpriteTable(sprites));
    return object->AddComponent<BoardGUI>();
}

} // namespace content
