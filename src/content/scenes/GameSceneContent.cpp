// The scene data of the game scene.
#include "content/scenes/GameSceneContent.h"

#include "audio/BackgroundMusic.h"
#include "content/scenes/InterfaceBuilder.h"
#include "content/scenes/PlayerPopUps.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "framework/ButtonFocus.h"
#include "scenes/AppRateLink.h"
#include "scenes/AskContinueGamePopUp.h"
#include "scenes/GameOverPopUp.h"
#include "scenes/PausePopUp.h"
#include "scenes/ScreenFit.h"
#include "scenes/SettingsPopUp.h"
#include "scoring/BestScore.h"
#include "scoring/LevelExpBar.h"
#include "scoring/LevelExpManager.h"
#include "scoring/LevelExpPercentage.h"
#include "scoring/LevelUp.h"
#include "scoring/PopUpCombo.h"
#include "scoring/PopUpScore.h"
#include "scoring/Score.h"
#include "scoring/ScoreManager.h"
#include "services/GoogleServicesController.h"
#include "services/RankPopUp.h"
#include "view/CameraManager.h"
#include "view/CameraShaking.h"
#include "view/FocusRing.h"
#include "view/SceneTransition.h"
#include "view/ViewBackdrop.h"

#include "audio/SoundManager.h"
#include "content/art/ArtLibrary.h"
#include "content/scenes/BoardViewTemplates.h"
#include "content/scenes/Scenes.h"
#include "flow/BoardHintManager.h"
#include "flow/BoardSuggestionManager.h"
#include "flow/GameplayManager.h"
#include "persistence/PlayerPrefsManager.h"
#include "scenes/GameInPlay.h"
#include "scenes/GameScene.h"

#include "board/types/BoardDefinition.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace content {

namespace {

using engine::SceneObject;
using engine::Vector2;
using IB = InterfaceBuilder;

// Off until started; a pulse that repeats while on; off again at once when stopped.
engine::AnimatorControllerPtr WarningController() {
    auto off = std::make_shared<engine::AnimationClip>("WarningOff");
    // A single key at time 0 holds the alpha at 0. It matches the alpha AddHints gives the
    // renderer, so the layer looks the same before the first warning and after the last.
    off->Add(engine::AnimatedProperty::Alpha, {{0.0f, 0.0f}});
    auto pulse = std::make_shared<engine::AnimationClip>("WarningPulse", true);
    // The first and last keys have the same alpha, 0.15, so the loop joins without a jump. The
    // peak of 0.75 falls exactly halfway through.
    pulse->Add(engine::AnimatedProperty::Alpha, {{0.0f, 0.15f},
                                                 {GameSceneContent::WarningPulseSeconds / 2.0f, 0.75f},
                                                 {GameSceneContent::WarningPulseSeconds, 0.15f}});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Off", off).AddState("Warning", pulse);
    // Both transitions start from any state, so a stop takes effect wherever the pulse has got to.
    // The trigger names are BoardDefinition's constants, and code that fires them has to use the
    // same ones.
    controller->AddAnyStateTransition("Warning", std::string(BoardDefinition::StartWarningTriggerParameter));
    controller->AddAnyStateTransition("Off", std::string(BoardDefinition::StopWarningTriggerParameter));
    return controller;
}

void AddHints(const SpriteLibrary& sprites, SceneObject* board) {
    SceneObject* object = SceneObject::Create("BoardHint", board);
    // The manager gets its two visuals by hand: a template for the hint squares and the one
    // warning layer, which lives under the hint object.
    auto* hints = object->AddComponent<BoardHintManager>();

    SceneObject* square = SceneObject::CreateTemplate("HintSquare");
    square->AddComponent<engine::SpriteRenderer>(sprites.Get("HintSquare"), GameSceneContent::HintOrder);
    hints->SetHintLayerTemplate(square);

    // Over the warning rows, 10 to 13.
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    SceneObject* warning = SceneObject::Create("WarningLayer", object);
    // Square centres lie at whole multiples of the square size, with column 0 and row 0 at the
    // origin, so the middle of a span is the average of its first and last index. Rows 10 to 13
    // give 11.5 squares up, and a board eight columns wide would give 3.5 squares across.
    warning->GetTransform().SetPosition(
        {(BoardDefinition::Width - 1) * Square / 2.0f,
         (static_cast<float>(BoardDefinition::WarningRow) + BoardDefinition::TopRow) * Square / 2.0f, 0.0f});
    auto* look = warning->AddComponent<engine::SpriteRenderer>(sprites.Get("WarningLayer"),
                                                               GameSceneContent::WarningOrder);
    // Starts invisible, so the layer does not depend on the animator having run to be hidden.
    look->color.a = 0.0f;
    warning->AddComponent<engine::Animator>(WarningController());
    hints->SetWarningLayer(warning);
}

void AddSuggestion(const SpriteLibrary& sprites, SceneObject* board) {
    auto* suggestions = SceneObject::Create("BoardSuggestion", board)->AddComponent<BoardSuggestionManager>();
    SceneObject* ghost = SceneObject::CreateTemplate("BlockSuggestion");
    // The ghost has no sprite of its own; the sprites are in the table handed over below, one per
    // shape. The transparency is set once here on the template.
    ghost->AddComponent<engine::SpriteRenderer>(nullptr, GameSceneContent::SuggestionOrder)->color.a =
        GameSceneContent::SuggestionAlpha;
    suggestions->SetBlockSuggestionTemplate(ghost);
    std::vector<BlockSuggestion> table;
    table.reserve(ArtLibrary::ShapeCount);
    for (int32_t shape = 0; shape < ArtLibrary::ShapeCount; ++shape) {
        // Each ghost sprite is stored with its BlockType, and the cast relies on BlockType
        // numbering the shapes from 0 as the art does.
        table.push_back({static_cast<BlockType>(shape), sprites.Get(ArtLibrary::GhostName(shape))});
    }
    suggestions->SetBlockSuggestions(std::move(table));
}

// The keys' focus ring, hidden until a key is used.
void AddFocusRing(const SpriteLibrary& sprites, SceneObject* board) {
    SceneObject* object = SceneObject::Create("FocusRing", board);
    object->AddComponent<FocusRing>();
    // The children take their names from FocusRing's own list, so the object and the component
    // agree on which bars there are. Each bar is the plain white sprite tinted with the focus
    // colour.
    for (const char* name : FocusRing::BarNames) {
        auto* bar =
            SceneObject::Create(name, object)
                ->AddComponent<engine::SpriteRenderer>(sprites.Get("White"), GameSceneContent::FocusOrder);
        bar->color = GameSceneContent::FocusColor;
    }
    // Switching off the parent, rather than each bar, leaves one switch for the whole ring.
    object->SetActive(false);
}

// The camera over the board, with room above it for the score and level and below it for the
// banner.
void AddCamera(SceneObject* cameraObject) {
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    const float boardCenterX = (BoardDefinition::Width - 1) * Square / 2.0f;
    // Row 0 is centred on y = 0, so the board's lower edge is half a square below it.
    const float boardBottom = -Square / 2.0f;
    // CameraSize is half the visible height, so adding it to the wanted lower edge gives the
    // camera's centre. With a square of 1, a room of 3 and a size of 10, the board ends at -0.5,
    // the view's lower edge is at -3.5 and the camera sits at 6.5. OverWorld repeats this sum, so
    // change both together. The z of -10 keeps the camera off the plane the board is drawn on.
    cameraObject->GetTransform().SetPosition(
        {boardCenterX, boardBottom - GameSceneContent::RoomBelowBoard + GameSceneContent::CameraSize,
         -10.0f});
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0.03f, 0.04f, 0.08f, 1.0f};
    cameraObject->AddComponent<CameraShaking>();
    // The size goes to CameraManager as its default and is not set on the Camera here.
    cameraObject->AddComponent<CameraManager>()->_defaultOrthographicSize = GameSceneContent::CameraSize;
}

// The canvas point over a world point, in the canvas units of a 9:16 screen (see ScreenFit).
Vector2 OverWorld(float worldX, float worldY) {
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    // This must be the same point AddCamera puts the camera at; otherwise everything placed
    // through this function drifts away from the board.
    const float cameraX = (BoardDefinition::Width - 1) * Square / 2.0f;
    const float cameraY = -Square / 2.0f - GameSceneContent::RoomBelowBoard + GameSceneContent::CameraSize;
    // The canvas is 1920 units high and the camera sees twice CameraSize, so a size of 10 would
    // give 96 canvas units per world unit. The camera's own position maps to (0, 0), the middle of
    // the canvas, which is where offsets with a centre anchor start.
    const float unitsPerWorld = 1920.0f / (2.0f * GameSceneContent::CameraSize);
    return {(worldX - cameraX) * unitsPerWorld, (worldY - cameraY) * unitsPerWorld};
}

// Score, best and level above the board; the pause button to their left.
void AddHud(const SceneContent& content, SceneObject* canvas, GameScene* scene, UI::ScoreManager*& manager,
            UI::LevelExpManager*& levelManager, UI::PopUpCombo*& popUpCombo) {
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    // Takes the upper edge of the top row, half a square above its centre. Only y is used, so the
    // x passed in does not matter.
    const float boardTop = OverWorld(0.0f, BoardDefinition::Height * Square - Square / 2.0f).y;
    // Two rows stand on the board's edge. The level row's 60-unit label covers 18 to 78 above it,
    // and the 124-unit score label covers 88 to 212, so a taller label in either row soon meets
    // the other.
    const float rowY = boardTop + 150.0f;
    const float levelY = boardTop + 48.0f;

    AnimatedButton* pause = IB::IconButton(content, "PauseButton", canvas, 120.0f, {-455.0f, rowY}, "Pause");
    pause->onClick().AddListener(*scene, [scene] { scene->PauseGame(); });

    // The component goes onto the label's own object, beside the text it belongs to. Best, level,
    // percentage and pop-up score are built in the same way.
    auto* score = IB::Label("Score", canvas, {480.0f, 124.0f}, {0.0f, rowY}, "0", 104)
                      ->GetSceneObject()
                      ->AddComponent<UI::Score>();
    IB::Label("BestCaption", canvas, {220.0f, 40.0f}, {415.0f, rowY + 36.0f}, "BEST", 32, IB::DimTextColor);
    auto* best =
        IB::Label("Best", canvas, {220.0f, 64.0f}, {415.0f, rowY - 20.0f}, "0", 54, IB::AccentTextColor)
            ->GetSceneObject()
            ->AddComponent<UI::BestScore>();
    // BestScore reaches the games service through these two functions, so the link to
    // GoogleServicesController is made here. The instance is looked up at each call, not while the
    // scene is being built.
    best->canUseServices = [] { return GoogleServicesController::Instance().CanUseServices(); };
    best->postToLeaderboard = [](int64_t newScore) {
        GoogleServicesController::Instance().PostToLeaderboard(newScore);
    };

    IB::Label("LevelCaption", canvas, {90.0f, 50.0f}, {-395.0f, levelY}, "LV", 36, IB::DimTextColor);
    auto* level = IB::Label("Level", canvas, {100.0f, 60.0f}, {-315.0f, levelY}, "1", 50)
                      ->GetSceneObject()
                      ->AddComponent<UI::LevelUp>();
    level->SetLevelUpEffectDuration(GameSceneContent::LevelUpEffectDuration);
    // From left to right the row is caption, level number, bar and percentage. The bar covers -230
    // to 310 and the percentage label starts at 330, so widening the bar by more than 20 on the
    // right makes them overlap.
    SceneObject* frame = IB::Place("LevelBarFrame", canvas, {0.5f, 0.5f}, {540.0f, 38.0f}, {40.0f, levelY});
    IB::AddImage(frame, content.sprites->Get("LevelBar/Frame"))->raycastTarget = false;
    // The fill is centred in the frame and 12 units smaller each way, which leaves an even rim of
    // 6 units. Resize the two together.
    SceneObject* fill = IB::Place("LevelBar", frame, {0.5f, 0.5f}, {528.0f, 26.0f}, {});
    engine::UIImage* fillImage = IB::AddImage(fill, content.sprites->Get("LevelBar/Fill"));
    fillImage->raycastTarget = false;
    // The Filled type lets a part of the sprite be shown, which is what a progress bar needs;
    // stretching the object would distort the art.
    fillImage->type = engine::ImageType::Filled;
    auto* bar = fill->AddComponent<UI::LevelExpBar>();
    auto* percentage = IB::Label("LevelPercentage", canvas, {130.0f, 50.0f}, {395.0f, levelY}, "0%", 36)
                           ->GetSceneObject()
                           ->AddComponent<UI::LevelExpPercentage>();

    // Over the board: the points of a wave and the combo badges.
    const Vector2 boardMiddle = OverWorld((BoardDefinition::Width - 1) * Square / 2.0f, 6.0f * Square);
    // Starts with an empty text, so nothing shows over the board until points are scored.
    auto* popUpScore = IB::Label("PopUpScore", canvas, {700.0f, 170.0f}, boardMiddle, "", 130)
                           ->GetSceneObject()
                           ->AddComponent<UI::PopUpScore>();
    popUpScore->SetPopUpScoreTextColors({{1.0f, 1.0f, 1.0f, 1.0f},
                                         {1.0f, 0.9f, 0.35f, 1.0f},
                                         {1.0f, 0.62f, 0.25f, 1.0f},
                                         {1.0f, 0.42f, 0.62f, 1.0f},
                                         {0.45f, 0.9f, 1.0f, 1.0f},
                                         {0.55f, 1.0f, 0.5f, 1.0f}});

    // The three ClearRows handlers in this order: the score, the badge, the level.
    manager = SceneObject::Create("ScoreManager")->AddComponent<UI::ScoreManager>();
    // The manager has its own object away from the canvas, so the three views it drives are handed
    // to it here.
    manager->SetScore(score);
    manager->SetBestScore(best);
    manager->SetPopUpScore(popUpScore);

    SceneObject* combos = IB::Place("PopUpCombo", canvas, {0.5f, 0.5f}, {440.0f, 440.0f},
                                    {boardMiddle.x, boardMiddle.y + 300.0f});
    std::vector<SceneObject*> badges;
    // Badges start at two combos, so a badge's place in the list is its count minus 2: x2 is at 0
    // and x6 at 4. Adding a badge means raising the upper limit and having art for it.
    for (int32_t combosCount = 2; combosCount <= 6; ++combosCount) {
        SceneObject* badge = IB::Stretch("Combo" + std::to_string(combosCount), combos);
        IB::AddImage(badge, content.sprites->Get(ArtLibrary::ComboBadgeName(combosCount)))->raycastTarget =
            false;
        IB::AddLabel(IB::Place("Call", badge, {0.5f, 0.5f}, {360.0f, 130.0f}, {0.0f, 0.0f}),
                     "x" + std::to_string(combosCount), 110);
        // The badge is both scaled to nothing and switched off, so activating it is not enough to
        // make it visible; its scale has to be raised too.
        badge->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
        badge->SetActive(false);
        badges.push_back(badge);
    }
    // Added once all badges exist, and given them in ascending order of combo count.
    popUpCombo = combos->AddComponent<UI::PopUpCombo>();
    popUpCombo->SetPopUpComboEffects(badges);

    // Created after the score manager and the combo badges, to keep the handler order described
    // above.
    levelManager = SceneObject::Create("LevelExpManager")->AddComponent<UI::LevelExpManager>();
    levelManager->SetLevelUp(level);
    levelManager->SetLevelExpBar(bar);
    levelManager->SetLevelExpPercentage(percentage);
}

SceneTransition* TransitionTo(AnimatedButton* button, const char* sceneName) {
    // The transition sits on the button's own object, with its target and duration set before the
    // click can reach it. The button is returned to nobody here, so callers keep their own pointer
    // and may add further click handlers.
    auto* transition = button->GetSceneObject()->AddComponent<SceneTransition>();
    transition->scene = sceneName;
    transition->duration = Scenes::TransitionSeconds;
    button->onClick().AddListener(*transition, [transition] { transition->PerformTransition(); });
    return transition;
}

PausePopUp* AddPausePopUp(const SceneContent& content, SceneObject* canvas) {
    PausePopUp* pause = nullptr;
    // The call has to fill in the null pointer passed as its last argument, since the handlers
    // below use it at once. The returned panel is where the contents go; it is a different object
    // from the pop-up's root.
    SceneObject* panel = IB::PopUpPanel(content, "PausePopUp", canvas, {820.0f, 1100.0f}, pause);
    IB::Title(panel, "Paused");
    // The two switches and the settings, side by side, each with its caption below.
    constexpr float RoundSize = 150.0f;
    // Buttons of 150 at a step of 190 leave gaps of 40, and the captions of 160 below them leave
    // 30. A longer caption needs a wider step.
    constexpr float RoundX = 190.0f;
    AnimatedButton* music =
        IB::SwitchButton(content, "MusicButton", panel, RoundSize, {-RoundX, 175.0f}, "Music");
    music->onClick().AddListener(*pause, [pause] { pause->ChangeBGMMusicState(); });
    AnimatedButton* sound =
        IB::SwitchButton(content, "SoundButton", panel, RoundSize, {0.0f, 175.0f}, "Sound");
    sound->onClick().AddListener(*pause, [pause] { pause->ChangeSFXMusicState(); });
    AnimatedButton* settings = IB::IconButton(content, "SettingsButton", panel, RoundSize, {RoundX, 175.0f},
                                              IB::LooseIcon("Settings"));
    settings->onClick().AddListener(*pause, [pause] { pause->OpenSettings(); });
    IB::Label("MusicCaption", panel, {160.0f, 50.0f}, {-RoundX, 50.0f}, "Music", 38, IB::DimTextColor);
    IB::Label("SoundCaption", panel, {160.0f, 50.0f}, {0.0f, 50.0f}, "Sounds", 38, IB::DimTextColor);
    IB::Label("SettingsCaption", panel, {160.0f, 50.0f}, {RoundX, 50.0f}, "Settings", 38, IB::DimTextColor);
    AnimatedButton* resume = IB::TextButton(content, "ResumeButton", panel, {560.0f, 150.0f}, {0.0f, -130.0f},
                                            "Primary", "Resume", "Play");
    resume->onClick().AddListener(*pause, [pause] { pause->ResumeGame(); });
    AnimatedButton* quit = IB::TextButton(content, "QuitButton", panel, {560.0f, 130.0f}, {0.0f, -320.0f},
                                          "Warm", "Quit", "Close");
    quit->onClick().AddListener(*pause, [pause] { pause->QuitGame(); });
    // The pop-up keeps hold of the two switches, while the settings, resume and quit buttons need
    // nothing beyond their click handlers.
    pause->_backgroundMusicButton = music;
    pause->_sfxMusicButton = sound;
    // The settings panel is a child of the canvas, not of this panel, and is made after the pause
    // pop-up, so it is drawn over it. The pop-up holds its root object for OpenSettings.
    pause->_settingsPopUp = PlayerPopUps::SettingsPanel(content, canvas)->GetSceneObject();
    return pause;
}

AskContinueGamePopUp* AddAskContinuePopUp(const SceneContent& content, SceneObject* canvas) {
    AskContinueGamePopUp* offer = nullptr;
    // As in the pause pop-up, the pointer is filled in by this call and used straight after it.
    SceneObject* panel = IB::PopUpPanel(content, "AskContinueGamePopUp", canvas, {860.0f, 1360.0f}, offer);
    IB::Title(panel, "Continue?");
    IB::Label("ScoreCaption", panel, {600.0f, 44.0f}, {0.0f, 378.0f}, "SCORE", 36, IB::DimTextColor);
    offer->_scoreText =
        IB::Label("Score", panel, {640.0f, 100.0f}, {0.0f, 304.0f}, "0", 84, IB::AccentTextColor);
    // The number is a child of the ring, so moving the ring moves both. The ring is the round
    // button art at 35 percent opacity and takes no taps.
    SceneObject* ring = IB::Place("CountRing", panel, {0.5f, 0.5f}, {250.0f, 250.0f}, {0.0f, 107.0f});
    IB::AddImage(ring, content.sprites->Get("Button/Round"), {1.0f, 1.0f, 1.0f, 0.35f})->raycastTarget =
        false;
    offer->_countTimeText = IB::Label("CountTime", ring, {200.0f, 180.0f}, {}, "5", 150);
    // The length of the count comes from this value, not from the "5" the label starts with, so
    // the two should be changed together.
    offer->_timeCount = GameSceneContent::ContinueCountDownSeconds;
    IB::Label("Offer", panel, {640.0f, 100.0f}, {0.0f, -103.0f}, "Watch a video to clear\nthe bottom rows",
              42);
    AnimatedButton* watch = IB::TextButton(content, "WatchButton", panel, {600.0f, 150.0f}, {0.0f, -263.0f},
                                           "Primary", "Watch video", "Video");
    // The offer has two ways out by button, watching or declining. Neither button changes the
    // scene itself; both hand the decision to the pop-up.
    watch->onClick().AddListener(*offer, [offer] { offer->WatchAds(); });
    AnimatedButton* decline = IB::TextButton(content, "DeclineButton", panel, {420.0f, 110.0f},
                                             {0.0f, -440.0f}, "Secondary", "No thanks");
    decline->onClick().AddListener(*offer, [offer] { offer->AcceptToLose(); });
    return offer;
}

// Kept as a constant because the height is used twice: for the panel, and for placing the ribbon,
// which starts from the top edge at half the height, 650 units above the middle.
constexpr engine::Vector2 GameOverPanelSize{900.0f, 1300.0f};

GameOverPopUp* AddGameOverPopUp(const SceneContent& content, SceneObject* canvas) {
    GameOverPopUp* over = nullptr;
    SceneObject* panel = IB::PopUpPanel(content, "GameOverPopUp", canvas, GameOverPanelSize, over);
    IB::Title(panel, "Game Over");
    IB::Label("ScoreCaption", panel, {600.0f, 46.0f}, {0.0f, 350.0f}, "SCORE", 38, IB::DimTextColor);
    // The labels start at "0" and are handed to the pop-up, which sets the real numbers through
    // these pointers.
    over->_scoreText = IB::Label("Score", panel, {660.0f, 148.0f}, {0.0f, 245.0f}, "0", 124);
    IB::Label("BestCaption", panel, {600.0f, 46.0f}, {0.0f, 140.0f}, "BEST", 38, IB::DimTextColor);
    over->_bestScoreText =
        IB::Label("Best", panel, {660.0f, 100.0f}, {0.0f, 66.0f}, "0", 84, IB::AccentTextColor);

    // A ribbon across the panel's top edge, over its border and clear of the title below it:
    // shown only when the game beat the best it started with. On the pop-up's root, after the
    // panel, so it is drawn over it.
    SceneObject* banner =
        IB::Place("NewBestBanner", panel->GetParent(), {0.5f, 0.5f}, {600.0f, 100.0f},
                  {0.0f, GameOverPanelSize.y / 2.0f - IB::PanelBorder * GameOverPanelSize.y + 55.0f});
    constexpr std::array<engine::Color, 4> SparkColors{{{1.0f, 0.84f, 0.36f, 1.0f},
                                                        {0.45f, 0.85f, 1.0f, 1.0f},
                                                        {1.0f, 0.5f, 0.7f, 1.0f},
                                                        {0.6f, 1.0f, 0.55f, 1.0f}}};
    // The sparks are made before the plate and the text, so they are drawn behind them. All start
    // at the banner's centre, where the 600 by 100 plate covers their 22-unit squares. The colours
    // repeat every four: spark 5 takes colour 1.
    for (int32_t i = 0; i < GameSceneContent::NewBestSparks; ++i) {
        SceneObject* spark = IB::Place("Spark", banner, {0.5f, 0.5f}, {22.0f, 22.0f}, {});
        IB::AddImage(spark, content.sprites->Get("White"),
                     SparkColors[static_cast<size_t>(i) % SparkColors.size()])
            ->raycastTarget = false;
    }
    IB::AddImage(IB::Stretch("Plate", banner), content.sprites->Get("Button/Warm"))->raycastTarget = false;
    IB::AddLabel(IB::Stretch("Text", banner), "New best!", 62);
    // Switched off once all its parts are made, and then given to the pop-up, which decides
    // whether it appears.
    banner->SetActive(false);
    over->_newBestBanner = banner;

    AnimatedButton* replay = IB::TextButton(content, "ReplayButton", panel, {580.0f, 170.0f}, {0.0f, -110.0f},
                                            "Primary", "Replay", "Replay");
    // Replay has two click handlers, the pop-up's own, added first, and the transition's, which
    // loads this same scene again.
    replay->onClick().AddListener(*over, [over] { over->ReplayGame(); });
    TransitionTo(replay, Scenes::Game);
    // The pop-up keeps the button's object for the scaling-up whose time is set at the end of this
    // method.
    over->_replayButton = replay->GetSceneObject();

    constexpr float RowY = -340.0f;
    // Home needs no handler on the pop-up; the transition is all it does. Rank and Rate are the
    // reverse: they call the pop-up and have no transition.
    AnimatedButton* home = IB::IconButton(content, "HomeButton", panel, 150.0f, {-230.0f, RowY}, "Home");
    TransitionTo(home, Scenes::Home);
    AnimatedButton* rank = IB::IconButton(content, "RankButton", panel, 150.0f, {0.0f, RowY}, "Rank");
    rank->onClick().AddListener(*over, [over] { over->OpenRankPopUp(); });
    AnimatedButton* rate = IB::IconButton(content, "RateButton", panel, 150.0f, {230.0f, RowY}, "Rate");
    rate->onClick().AddListener(*over, [over] { over->Rate(); });
    // Each caption is centred 108 below its button. The button reaches 75 down and the caption 23
    // up, which leaves a gap of 10.
    IB::Label("HomeCaption", panel, {200.0f, 46.0f}, {-230.0f, RowY - 108.0f}, "Home", 36, IB::DimTextColor);
    IB::Label("RankCaption", panel, {200.0f, 46.0f}, {0.0f, RowY - 108.0f}, "Leaders", 36, IB::DimTextColor);
    IB::Label("RateCaption", panel, {200.0f, 46.0f}, {230.0f, RowY - 108.0f}, "Rate", 36, IB::DimTextColor);
    // Under the buttons, in the bend of the bottom corners.
    engine::Text* unranked = IB::Label("UnrankedLine", panel, {560.0f, 44.0f}, {0.0f, RowY - 180.0f},
                                       "This game is not ranked", 36, {1.0f, 0.62f, 0.45f, 1.0f});
    // Hidden by default, so a game shows the line only if the pop-up switches it on.
    unranked->GetSceneObject()->SetActive(false);
    over->_unrankedLine = unranked->GetSceneObject();

    // The pop-up's link and timings are set from here, so its pace is tuned in GameSceneContent's
    // constants and not in the pop-up.
    over->_appRateLink = std::string(AppRateLink);
    over->_scoreTextTransformingSpeed = GameSceneContent::ScoreTextTransformingSpeed;
    over->_replayButtonScalingUpTime = GameSceneContent::ReplayButtonScalingUpTime;
    return over;
}

} // namespace

void GameSceneContent::Register(const SceneContent& content) {
    // The lambda holds its own copy of content, so the caller's object may go away. Nothing is
    // built yet: Build runs when the scene manager calls the lambda, and gets the same content
    // each time.
    engine::SceneManager::RegisterScene(Name, [content] { Build(content); });
}

GameplayManager* GameSceneContent::BuildBoard(const SceneContent& content) {
    // The sprites are required and used without a check, whereas the sounds may be absent.
    const SpriteLibrary& sprites = *content.sprites;
    // The turn loop's and the board view's sounds, when the scene has no run managers yet.
    if (!SoundManager::HasInstance()) {
        auto* sound = SceneObject::Create("SoundManager")->AddComponent<SoundManager>();
        if (content.sounds) {
            // Without sounds the manager still exists, so code that asks for its instance finds
            // one; it just has no clips assigned.
            Scenes::AssignClips(*sound, *content.sounds);
        }
    }
    BoardViewTemplates::AddPools(sprites);

    // Build relies on the ScreenFit added to this object, which it looks up after this method
    // returns.
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    AddCamera(cameraObject);
    cameraObject->AddComponent<ScreenFit>();

    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    // The middle between the first and last square centres. A board of 8 by 14, for example, would
    // be centred at 3.5 and 6.5 squares.
    const engine::Vector2 boardCenter{(BoardDefinition::Width - 1) * Square / 2.0f,
                                      (BoardDefinition::Height - 1) * Square / 2.0f};
    SceneObject* backdrop = SceneObject::Create("Backdrop");
    backdrop->GetTransform().SetPosition({boardCenter.x, boardCenter.y, 0.0f});
    backdrop->AddComponent<engine::SpriteRenderer>(sprites.Get("Backdrop"), Scenes::BackdropOrder)->isStatic =
        true;
    backdrop->AddComponent<ViewBackdrop>();
    SceneObject* background = SceneObject::Create("BoardBackground");
    background->GetTransform().SetPosition({boardCenter.x, boardCenter.y, 0.0f});
    // This sits at the same point as the backdrop, so their sorting orders alone decide which is
    // in front.
    background->AddComponent<engine::SpriteRenderer>(sprites.Get("BoardBackground"), Scenes::BoardOrder)
        ->isStatic = true;

    // The turn loop finds its views among the board's children when it is created.
    SceneObject* board = SceneObject::Create("Board");
    // This and the next three calls all hang their objects under the board, and have to stay ahead
    // of the GameplayManager line for that reason.
    BoardViewTemplates::AddBoardView(sprites, board);
    AddHints(sprites, board);
    AddSuggestion(sprites, board);
    AddFocusRing(sprites, board);
    auto* gameplay = board->AddComponent<GameplayManager>();
    // A board without the scene's controller (tools, tests of the turn loop) is always played.
    gameplay->SetIsPlayingQuery(
        [] { return !BaseScene::HasInstance() || GameScene::Instance().IsPlaying(); });
    // The board returned here is complete but has no source for its starting level, seed or kept
    // turn. Build adds those, and a caller that uses the board alone goes without them.
    return gameplay;
}

GameplayManager* GameSceneContent::Build(const SceneContent& content) {
    // The run managers come first because BuildBoard checks for a SoundManager and makes its own
    // when there is none. The board follows, and the canvas comes last because it needs the
    // board's ScreenFit and turn loop.
    Scenes::AddRunManagers(content);
    SceneObject::Create("BackgroundMusic")->AddComponent<BackgroundMusic>();
    auto* scene = SceneObject::Create("GameScene")->AddComponent<GameScene>();
    GameplayManager* gameplay = BuildBoard(content);
    // The level the score and level pieces start from too.
    gameplay->SetStartingLevelQuery([] { return PlayerPrefsManager::Instance().savedData().Level(); });
    // A new game plays on a seed the leaderboard issued, when the games service has one at hand.
    gameplay->SetGameSeedQuery([] { return GoogleServicesController::TakeRankedGameSeed(); });
    // The game in play is kept at every turn; Continue on the home screen asks for it back.
    GameplayManager::Keeper keeper;
    // The keeper's four functions cover a kept game's path: take fetches one that was asked for,
    // refused receives the reason when it cannot be used, resumed runs with the state it continues
    // from, and settled stores each new turn.
    keeper.take = [] { return GameInPlay::TakeAsked(); };
    keeper.refused = [](const std::string& why) { GameInPlay::Refuse(why); };
    // The level the kept turn was played at: a level-up stored by a chain the kill cut short is
    // played again.
    keeper.resumed = [](const rules::GameState& state) {
        SavedData& saved = PlayerPrefsManager::Instance().savedData();
        // The saved level is written only when it differs. If the save says 7 but the kept turn
        // was played at 6, it goes back to 6, and the level-up is earned again instead of being
        // counted twice.
        if (saved.Level() != state.level) {
            saved.SetLevel(state.level);
        }
    };
    keeper.settled = [](const rules::SavedTurn& turn) { GameInPlay::Keep(turn); };
    // The keeper is moved from here, so its functions must all be set before this line.
    gameplay->SetKeeper(std::move(keeper));
    // Finds the component BuildBoard put on the camera. The result is used without a check, so
    // this has to stay after BuildBoard and the camera has to keep its ScreenFit.
    auto* fit = engine::FindObjectOfType<ScreenFit>();
    const SpriteLibrary& sprites = *content.sprites;

    SceneObject* canvas = SceneObject::Create("Canvas");
    fit->AddCanvas(*canvas->AddComponent<engine::Canvas>());
    // AddHud fills these in through its reference parameters, and the managers are used right
    // after it.
    UI::ScoreManager* scoreManager = nullptr;
    UI::LevelExpManager* levelManager = nullptr;
    UI::PopUpCombo* popUpCombo = nullptr;
    // The HUD goes onto the canvas first, so the blocker and the pop-ups made later are drawn over
    // it.
    AddHud(content, canvas, scene, scoreManager, levelManager, popUpCombo);
    // A resumed game's score and experience; the turn loop has laid it out by their start.
    const engine::Handle<GameplayManager> turnLoop(gameplay);
    // The query runs later than this method, so it holds a handle and not a bare pointer, and
    // gives 0 once the turn loop is gone. It needs no test for a resumed game, as it simply reads
    // the score in the current state.
    scoreManager->SetStartingScoreQuery(
        [turnLoop] { return turnLoop ? turnLoop.Get()->Rules().State().score : int64_t{0}; });
    levelManager->SetStartingProgressQuery([turnLoop]() -> std::optional<rules::LevelProgress> {
        // The handle is tested first, so a turn loop that is gone is not dereferenced. Unlike the
        // score, the progress is given only for a resumed game; an empty result leaves the level
        // manager to its own start.
        if (!turnLoop || !turnLoop.Get()->IsResumed()) {
            return std::nullopt;
        }
        return turnLoop.Get()->Rules().State().levelProgress;
    });

    // Over the interface and under the pop-ups: takes every tap while the continue offer and its
    // video are decided.
    SceneObject* blocker = IB::Stretch("Blocker", canvas);
    // Fully transparent, yet it keeps its raycast target on, unlike the decorative images, and
    // that is how it catches taps without being seen. Its CanvasGroup goes to the scene, which can
    // then turn the blocking on and off.
    IB::AddImage(blocker, sprites.Get("White"), {0.0f, 0.0f, 0.0f, 0.0f});
    scene->_blockerGroup = blocker->AddComponent<engine::CanvasGroup>();

    // The scene holds the pop-ups' root objects, not their components. The order of these lines is
    // the drawing order: the rank panel comes last, so it covers the game-over pop-up it can be
    // opened from.
    scene->_pausePopUp = AddPausePopUp(content, canvas)->GetSceneObject();
    scene->_askContinueGamePopUp = AddAskContinuePopUp(content, canvas)->GetSceneObject();
    scene->_gameOverPopUp = AddGameOverPopUp(content, canvas)->GetSceneObject();
    scene->_rankPopUp = IB::RankPopUpPanel(content, canvas)->GetSceneObject();
    // Tab and the arrows reach the open pop-up's buttons; the bare screen's keys are the board's.
    scene->GetSceneObject()->AddComponent<ButtonFocus>();
    return gameplay;
}

} // namespace content
