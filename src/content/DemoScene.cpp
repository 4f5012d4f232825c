// The demo scene: the board view in play, the title and the music.
#include "content/DemoScene.h"

#include "audio/BackgroundMusic.h"
#include "audio/SoundManager.h"
#include "board/BoardDefinition.h"
#include "content/BlockPalette.h"
#include "content/BoardViewTemplates.h"
#include "content/Scenes.h"
#include "view/BoardCameraFit.h"
#include "view/DemoBoardPlay.h"
#include "view/ViewBackdrop.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"

namespace content {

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

    // The board view in play: its pools, and a stand-in for the turn loop that lays out the
    // first blocks of a game and drops the waiting ones in turn after turn.
    BoardViewTemplates::AddPools(sprites);
    SceneObject* gameBoard = SceneObject::Create("GameBoard");
    BoardViewTemplates::AddBoardView(sprites, gameBoard);
    gameBoard->AddComponent<DemoBoardPlay>(1.2f, Scenes::Demo);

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
