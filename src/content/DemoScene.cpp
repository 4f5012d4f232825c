// The demo scene: the model's blocks on the board, the title, bursts and the music.
#include "content/DemoScene.h"

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "board/BlockDefinition.h"
#include "board/BlockFactory.h"
#include "board/BoardDefinition.h"
#include "content/BlockPalette.h"
#include "content/Scenes.h"
#include "view/BoardCameraFit.h"
#include "view/DemoBursts.h"
#include "view/ParticleBurst.h"
#include "view/ViewBackdrop.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"

#include <array>
#include <vector>

namespace content {

namespace {

using T = BlockType;
using C = SquareCoordinate;

// No row of the play area is full, so the picture is a board in the middle of a game.
// clang-format off
constexpr std::array<DemoBlock, 18> DemoBoard = {{
    {0, T::Three_Square_Horizontal, C(0, 0)}, {1, T::Four_Square, C(0, 3)},      {2, T::Three_Square_L_4, C(0, 5)},
    {3, T::One_Square, C(1, 0)},              {4, T::Two_Square_Horizontal, C(1, 1)}, {5, T::Two_Square_Vertical, C(1, 7)},
    {0, T::Three_Square_L_2, C(2, 0)},        {2, T::Three_Square_Horizontal, C(2, 2)}, {3, T::Three_Square_L_3, C(2, 5)},
    {4, T::One_Square, C(3, 2)},              {1, T::Two_Square_Horizontal, C(3, 3)}, {4, T::Three_Square_L_1, C(4, 1)},
    {3, T::Two_Square_Vertical, C(4, 4)},     {5, T::One_Square, C(4, 6)},
    // Waiting above the board.
    {1, T::Two_Square_Horizontal, C(12, 0)},  {0, T::Three_Square_L_1, C(12, 3)}, {4, T::Four_Square, C(12, 6)},
    {2, T::One_Square, C(13, 1)},
}};
// clang-format on

engine::Vector2 ToVector(WorldVector vector) { return {vector.x, vector.y}; }

} // namespace

std::span<const DemoBlock> DemoScene::Blocks() { return DemoBoard; }

void DemoScene::Build(const SceneContent& content) {
    using engine::SceneObject;
    const SpriteLibrary& sprites = *content.sprites;

    // The sound manager lives for the whole run; a later load's copy goes away by itself.
    SceneObject* sound = SceneObject::Create("SoundManager");
    Scenes::AssignClips(*sound->AddComponent<SoundManager>(), *content.sounds);
    SceneObject::Create("BackgroundMusic")->AddComponent<BackgroundMusic>();

    // The board: square centres from the model, (0, 0) the lower-left square.
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    const engine::Vector2 boardSize{BoardDefinition::Width * Square, BoardDefinition::Height * Square};
    const engine::Vector2 boardCenter{(BoardDefinition::Width - 1) * Square / 2.0f,
                                      (BoardDefinition::Height - 1) * Square / 2.0f};

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.03f, 0.04f, 0.08f, 1.0f};
    // Room above the board for the title.
    cameraObject->AddComponent<BoardCameraFit>(boardCenter, boardSize, 0.35f, 2.6f);

    SceneObject* backdrop = SceneObject::Create("Backdrop");
    backdrop->AddComponent<engine::SpriteRenderer>(sprites.Get("Backdrop"), Scenes::BackdropOrder);
    backdrop->AddComponent<ViewBackdrop>();

    SceneObject* board = SceneObject::Create("Board");
    board->GetTransform().SetPosition({boardCenter.x, boardCenter.y, 0.0f});
    board->AddComponent<engine::SpriteRenderer>(sprites.Get("BoardBackground"), Scenes::BoardOrder);

    std::vector<DemoBursts::Place> restingPlaces;
    SceneObject* blocks = SceneObject::Create("Blocks");
    for (const DemoBlock& demo : Blocks()) {
        const BlockPtr block =
            BlockFactory::GetBlock(Block::GetID(), {demo.color, demo.type, PoolKey{}}, demo.at, demo.at);
        const engine::Vector2 place = ToVector(block->WorldPosition());
        SceneObject* object = SceneObject::Create("Block " + std::to_string(block->ID), blocks);
        object->GetTransform().SetPosition({place.x, place.y, 0.0f});
        auto* look = object->AddComponent<engine::SpriteRenderer>(sprites.Block(demo.color, demo.type),
                                                                  Scenes::BlockOrder);
        if (demo.at.y >= BoardDefinition::ThresholdRow) {
            look->color.a = BlockDefinition::BlurredColorAlpha; // still waiting to enter
        } else {
            restingPlaces.push_back({place, demo.color});
        }
    }

    // One burst of every colour (child i of colour i), going off over resting blocks of its colour.
    SceneObject* bursts = SceneObject::Create("Bursts");
    bursts->AddComponent<DemoBursts>(0.9f, restingPlaces);
    ParticleBurst::Settings burstLook;
    burstLook.sortingOrder = Scenes::BurstOrder;
    for (int32_t color = 0; color < ColorCount; ++color) {
        SceneObject* burst = SceneObject::Create("Burst " + std::to_string(color), bursts);
        burst->SetActive(false);
        burst->AddComponent<ParticleBurst>(sprites.Get(ArtLibrary::SparkName(color)),
                                           sprites.Get(ArtLibrary::ShardName(color)), burstLook);
    }

    SceneObject* canvasObject = SceneObject::Create("Canvas");
    // 1080 x 1920 reference, scaled by the screen's height as the camera's view is when the board
    // fills it top to bottom, so the title keeps to the room above the board on wide screens.
    canvasObject->AddComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
    SceneObject* title = SceneObject::Create("Title", canvasObject);
    auto* layout = title->AddComponent<engine::RectTransform>();
    layout->anchorMin = {0.0f, 1.0f};
    layout->anchorMax = {1.0f, 1.0f};
    layout->pivot = {0.5f, 1.0f};
    layout->sizeDelta = {0.0f, 220.0f};
    layout->anchoredPosition = {0.0f, -30.0f};
    auto* text = title->AddComponent<engine::Text>("Glow Tile Cascade", 88);
    text->color = {0.93f, 0.95f, 1.0f, 1.0f};
}

} // namespace content
