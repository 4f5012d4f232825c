// The scene data of the game scene.
#include "content/GameSceneContent.h"

#include "audio/SoundManager.h"
#include "content/ArtLibrary.h"
#include "content/BoardViewTemplates.h"
#include "flow/BoardHintManager.h"
#include "flow/BoardSuggestionManager.h"
#include "flow/GameplayManager.h"
#include "scenes/GameScene.h"
#include "view/BoardCameraFit.h"

#include "board/BoardDefinition.h"

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/SpriteRenderer.h"

#include <memory>
#include <vector>

namespace content {

namespace {

using engine::SceneObject;

// Off until started; a pulse that repeats while on; off again at once when stopped.
engine::AnimatorControllerPtr WarningController() {
    auto off = std::make_shared<engine::AnimationClip>("WarningOff");
    // A single key of alpha 0 keeps the layer invisible in this state.
    off->Add(engine::AnimatedProperty::Alpha, {{0.0f, 0.0f}});
    auto pulse = std::make_shared<engine::AnimationClip>("WarningPulse", true);
    // Alpha climbs from 0.15 to 0.75 at 0.6 seconds and is back at 0.15 at 1.2. Equal first and
    // last keys let the clip repeat without a jump.
    pulse->Add(engine::AnimatedProperty::Alpha, {{0.0f, 0.15f},
                                                 {GameSceneContent::WarningPulseSeconds / 2.0f, 0.75f},
                                                 {GameSceneContent::WarningPulseSeconds, 0.15f}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Off", off).AddState("Warning", pulse);
    // The state names must match those given to AddState, and the triggers come from
    // BoardDefinition so that the code firing them shares the spelling. Any-state transitions let
    // either trigger work whatever state is playing.
    controller->AddAnyStateTransition("Warning", std::string(BoardDefinition::StartWarningTriggerParameter));
    controller->AddAnyStateTransition("Off", std::string(BoardDefinition::StopWarningTriggerParameter));
    return controller;
}

// Puts the hint manager on a child of the board and hands it what it shows: a template for the
// hint squares and one warning layer, which is a real object in the scene from the start.
void AddHints(const SpriteLibrary& sprites, SceneObject* board) {
    SceneObject* object = SceneObject::Create("BoardHint", board);
    auto* hints = object->AddComponent<BoardHintManager>();

    SceneObject* square = SceneObject::CreateTemplate("HintSquare");
    square->AddComponent<engine::SpriteRenderer>(sprites.Get("HintSquare"), GameSceneContent::HintOrder);
    hints->SetHintLayerTemplate(square);

    // Over the warning rows, 10 to 13.
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    SceneObject* warning = SceneObject::Create("WarningLayer", object);
    // Square centres lie at whole multiples of Square, so the middle of a range is the average of
    // its first and last index: rows 10 and 13 give 11.5 squares up, and a board 8 wide would give
    // 3.5 across.
    warning->GetTransform().SetPosition(
        {(BoardDefinition::Width - 1) * Square / 2.0f,
         (static_cast<float>(BoardDefinition::WarningRow) + BoardDefinition::TopRow) * Square / 2.0f, 0.0f});
    auto* look = warning->AddComponent<engine::SpriteRenderer>(sprites.Get("WarningLayer"),
                                                               GameSceneContent::WarningOrder);
    // Hides the layer even before the animator has written its first alpha.
    look->color.a = 0.0f;
    warning->AddComponent<engine::Animator>(WarningController());
    hints->SetWarningLayer(warning);
}

void AddSuggestion(const SpriteLibrary& sprites, SceneObject* board) {
    auto* suggestions = SceneObject::Create("BoardSuggestion", board)->AddComponent<BoardSuggestionManager>();
    SceneObject* ghost = SceneObject::CreateTemplate("BlockSuggestion");
    // The template has no sprite because the picture depends on the block; the table below
    // supplies one per block type. Its alpha is set here once for all of them.
    ghost->AddComponent<engine::SpriteRenderer>(nullptr, GameSceneContent::SuggestionOrder)->color.a =
        GameSceneContent::SuggestionAlpha;
    suggestions->SetBlockSuggestionTemplate(ghost);
    std::vector<BlockSuggestion> table;
    // The cast relies on block types being numbered 0 to 8 in shape order, as GhostName does with
    // the same number. A ghost missing from the library makes Get throw, so the table is either
    // complete or not handed over at all.
    for (int32_t shape = 0; shape < 9; ++shape) {
        table.push_back({static_cast<BlockType>(shape), sprites.Get(ArtLibrary::GhostName(shape))});
    }
    suggestions->SetBlockSuggestions(std::move(table));
}

} // namespace

// The content is captured by value because the builder runs when the scene is loaded, after this
// call has returned. The turn loop that Build returns is dropped here.
void GameSceneContent::Register(const SceneContent& content) {
    engine::SceneManager::RegisterScene(Name, [content] { Build(content); });
}

// Fills the scene that is current at the time of the call. Both the sprites and the sounds of the
// content are dereferenced without a check, so they must be set.
GameplayManager* GameSceneContent::Build(const SceneContent& content) {
    const SpriteLibrary& sprites = *content.sprites;

    // The sound manager lives for the whole run; a later load's copy goes away by itself.
    Scenes::AssignClips(*SceneObject::Create("SoundManager")->AddComponent<SoundManager>(), *content.sounds);
    SceneObject::Create("GameScene")->AddComponent<GameScene>();
    BoardViewTemplates::AddPools(sprites);

    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    const engine::Vector2 boardSize{BoardDefinition::Width * Square, BoardDefinition::Height * Square};
    // The centre uses Width - 1 but the size uses Width, because squares reach half a square
    // beyond their centres: 8 squares of size 1 span -0.5 to 7.5, whose middle is 3.5.
    const engine::Vector2 boardCenter{(BoardDefinition::Width - 1) * Square / 2.0f,
                                      (BoardDefinition::Height - 1) * Square / 2.0f};
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0.03f, 0.04f, 0.08f, 1.0f};
    cameraObject->AddComponent<BoardCameraFit>(boardCenter, boardSize, 0.35f, 2.6f);

    SceneObject* background = SceneObject::Create("BoardBackground");
    background->GetTransform().SetPosition({boardCenter.x, boardCenter.y, 0.0f});
    background->AddComponent<engine::SpriteRenderer>(sprites.Get("BoardBackground"), Scenes::BoardOrder);

    // The turn loop finds its views among the board's children when it is created.
    SceneObject* board = SceneObject::Create("Board");
    BoardViewTemplates::AddBoardView(sprites, board);
    AddHints(sprites, board);
    AddSuggestion(sprites, board);
    auto* gameplay = board->AddComponent<GameplayManager>();
    // The controller is looked up at each call rather than captured, so the turn loop holds no
    // pointer to it.
    gameplay->SetIsPlayingQuery([] { return GameScene::Instance().IsPlaying(); });
    return gameplay;
}

} // namespace content
