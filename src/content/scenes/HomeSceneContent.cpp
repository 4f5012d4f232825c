// The scene data of the home scene.
#include "content/scenes/HomeSceneContent.h"

#include "content/scenes/InterfaceBuilder.h"
#include "content/scenes/PlayerPopUps.h"
#include "content/scenes/Scenes.h"

#include "audio/BackgroundMusic.h"
#include "board/types/BlockType.h"
#include "framework/ButtonFocus.h"
#include "scenes/GameInPlay.h"
#include "scenes/HomeScene.h"
#include "scenes/HowToPlayPopUp.h"
#include "scenes/ScreenFit.h"
#include "scenes/SettingsPopUp.h"
#include "scenes/StatsPopUp.h"
#include "scoring/BestScore.h"
#include "scoring/LevelUp.h"
#include "services/RankPopUp.h"
#include "view/CameraManager.h"
#include "view/CameraShaking.h"
#include "view/SceneTransition.h"
#include "view/ViewBackdrop.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"

#include <array>

namespace content {

namespace {

using engine::SceneObject;
using engine::Vector2;
using IB = InterfaceBuilder;

// A row of blocks over the title, one of each colour.
void AddTitleBlocks(const SceneContent& content, SceneObject* canvas) {
    // The three arrays run in step: index i gives one block's type and its width and height in
    // cells. A change to one needs the matching change in the other two, and in the starting x
    // below, which is worked out from the widths.
    constexpr std::array<BlockType, 5> Shapes{BlockType::Two_Square_Horizontal, BlockType::One_Square,
                                              BlockType::Four_Square, BlockType::One_Square,
                                              BlockType::Two_Square_Horizontal};
    constexpr float Cell = 64.0f;
    constexpr std::array<float, 5> Widths{2.0f, 1.0f, 2.0f, 1.0f, 2.0f};
    constexpr std::array<float, 5> Heights{1.0f, 1.0f, 2.0f, 1.0f, 1.0f};
    // Half the row's width to the left of the centre. The widths add up to 8 cells and the four
    // gaps of half a cell to 2, so the row is 10 cells or 640 units wide and runs from -320 to
    // 320. The first block is 128 wide and centred at -256; the second then starts at -320 + 128 +
    // 32 = -160.
    float x = -5.0f * Cell;
    for (size_t i = 0; i < Shapes.size(); ++i) {
        const float width = Widths[i] * Cell;
        // The height term keeps the blocks' feet level. A block one cell high is centred at 700
        // with its foot at 668; the one of two cells is centred at 732, and 732 - 64 is 668 again.
        SceneObject* block =
            IB::Place("TitleBlock" + std::to_string(i), canvas, {0.5f, 0.5f}, {width, Heights[i] * Cell},
                      {x + width / 2.0f, 700.0f + (Heights[i] - 1.0f) * Cell / 2.0f});
        // The index doubles as the colour, so the order of the shapes decides which colour each
        // one gets.
        IB::AddImage(block, content.sprites->Block(static_cast<int32_t>(i), Shapes[i]))->raycastTarget =
            false;
        x += width + 0.5f * Cell;
    }
}

void AddRecords(SceneObject* canvas) {
    // The stored best and level, shown by the scoring labels as they show them in a game.
    IB::Label("BestCaption", canvas, {400.0f, 50.0f}, {-220.0f, 250.0f}, "BEST", 40, IB::DimTextColor);
    // The scoring component sits on the same object as its text. The "0" here and the "1" of the
    // level are the texts the labels are built with.
    IB::Label("Best", canvas, {400.0f, 100.0f}, {-220.0f, 175.0f}, "0", 84, IB::AccentTextColor)
        ->GetSceneObject()
        ->AddComponent<UI::BestScore>();
    IB::Label("LevelCaption", canvas, {400.0f, 50.0f}, {220.0f, 250.0f}, "LEVEL", 40, IB::DimTextColor);
    IB::Label("Level", canvas, {400.0f, 100.0f}, {220.0f, 175.0f}, "1", 84)
        ->GetSceneObject()
        ->AddComponent<UI::LevelUp>();
}

// The statistics button: a round button with three rising bars on it.
AnimatedButton* StatsButton(const SceneContent& content, SceneObject* canvas, float size, Vector2 at) {
    AnimatedButton* button = IB::RoundButton(content, "StatsButton", canvas, size, at);
    // Bar heights as fractions of the button's size. Taking a quarter of the size off half the
    // height puts the feet on one line: at size 160 the bars are 35.2, 57.6 and 80 high, and all
    // stand on -40.
    constexpr std::array<float, 3> Heights{0.22f, 0.36f, 0.5f};
    const float width = size * 0.11f;
    for (size_t i = 0; i < Heights.size(); ++i) {
        SceneObject* bar = IB::Place(
            "Bar" + std::to_string(i), button->GetSceneObject(), {0.5f, 0.5f}, {width, size * Heights[i]},
            {(static_cast<float>(i) - 1.0f) * width * 1.7f, size * (Heights[i] / 2.0f - 0.25f)});
        IB::AddImage(bar, content.sprites->Get("White"), IB::TextColor)->raycastTarget = false;
    }
    return button;
}

// How to play ("?") in the top left corner, the settings (a gear) in the top right one.
void AddCornerButtons(const SceneContent& content, SceneObject* canvas, HomeScene* scene) {
    constexpr float Size = 130.0f;
    // From the screen's corner to the button's centre: 40 + 65 = 105, which leaves 40 units
    // between the button's edge and the sides of the canvas.
    constexpr float Inset = 40.0f + Size / 2.0f;
    // IconButton places a button from its parent's centre. A parent of no size, anchored to the
    // canvas's corner, turns that centre into a corner point, so the button keeps its distance
    // from the corner on a canvas of any size.
    SceneObject* left = IB::Place("TopLeft", canvas, {0.0f, 1.0f}, {0.0f, 0.0f}, {Inset, -Inset});
    AnimatedButton* help = IB::IconButton(content, "HelpButton", left, Size, {}, IB::LooseIcon("Help"));
    help->onClick().AddListener(*scene, [scene] { scene->OpenHowToPlayPopUp(); });
    SceneObject* right = IB::Place("TopRight", canvas, {1.0f, 1.0f}, {0.0f, 0.0f}, {-Inset, -Inset});
    AnimatedButton* settings =
        IB::IconButton(content, "SettingsButton", right, Size, {}, IB::LooseIcon("Settings"));
    settings->onClick().AddListener(*scene, [scene] { scene->OpenSettingsPopUp(); });
}

// While a game is kept, the Play row holds two buttons instead of the one: Play, which starts a
// new game and drops the kept one, and Continue, which goes on with it.
void AddResumeRow(const SceneContent& content, SceneObject* canvas, HomeScene* scene) {
    SceneObject* row = IB::Place("ResumeRow", canvas, {0.5f, 0.5f}, {1000.0f, 200.0f}, {0.0f, -130.0f});
    // The two buttons share the row with 20 units between them: this one covers -470 to -110,
    // Continue covers -90 to 470.
    AnimatedButton* newGame = IB::TextButton(content, "NewGameButton", row, {360.0f, 180.0f}, {-290.0f, 0.0f},
                                             "Secondary", "Play", "Replay");
    auto* toNewGame = newGame->GetSceneObject()->AddComponent<SceneTransition>();
    toNewGame->scene = Scenes::Game;
    toNewGame->duration = Scenes::TransitionSeconds;
    // The kept game is dropped before the scene change starts, so that the game scene doesn't find
    // it when it opens. Keep this order.
    newGame->onClick().AddListener(*toNewGame, [toNewGame] {
        GameInPlay::Drop();
        toNewGame->PerformTransition();
    });
    AnimatedButton* resume = IB::TextButton(content, "ContinueButton", row, {560.0f, 200.0f}, {190.0f, 0.0f},
                                            "Primary", "Continue", "Play");
    auto* toKeptGame = resume->GetSceneObject()->AddComponent<SceneTransition>();
    toKeptGame->scene = Scenes::Game;
    toKeptGame->duration = Scenes::TransitionSeconds;
    // The request to resume has to be made before the scene change starts, as it is what sets this
    // button apart from Play: both lead to the same scene.
    resume->onClick().AddListener(*toKeptGame, [toKeptGame] {
        GameInPlay::AskToResume();
        toKeptGame->PerformTransition();
    });
    // Built hidden, as the row lies over the place of the single Play button, both centred at y
    // -130. The controller gets the row and that button, so it can show one in place of the other.
    row->SetActive(false);
    scene->_resumeRow = row;
}

} // namespace

void HomeSceneContent::Register(const SceneContent& content) {
    // The content is captured by value, because the builder runs after Register has returned, when
    // the caller's reference may no longer be valid.
    engine::SceneManager::RegisterScene(Scenes::Home, [content] { Build(content); });
}

// The order matters in a few places: the camera's ScreenFit comes before the canvas that is added
// to it, and the controller before the buttons whose listeners point to it. The controller's
// fields are filled in along the way, as the buttons and panels they refer to are made.
HomeScene* HomeSceneContent::Build(const SceneContent& content) {
    Scenes::AddRunManagers(content);
    SceneObject::Create("BackgroundMusic")->AddComponent<BackgroundMusic>();

    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0.03f, 0.04f, 0.08f, 1.0f};
    cameraObject->AddComponent<CameraShaking>();
    cameraObject->AddComponent<CameraManager>();
    auto* fit = cameraObject->AddComponent<ScreenFit>();

    SceneObject* backdrop = SceneObject::Create("Backdrop");
    backdrop->AddComponent<engine::SpriteRenderer>(content.sprites->Get("Backdrop"), Scenes::BackdropOrder)
        ->isStatic = true;
    backdrop->AddComponent<ViewBackdrop>();

    SceneObject* canvas = SceneObject::Create("Canvas");
    fit->AddCanvas(*canvas->AddComponent<engine::Canvas>());

    AddTitleBlocks(content, canvas);
    IB::Label("Title", canvas, {1000.0f, 178.0f}, {0.0f, 530.0f}, "Glow Tile", 150);
    IB::Label("Subtitle", canvas, {1000.0f, 178.0f}, {0.0f, 380.0f}, "Cascade", 150, IB::AccentTextColor);
    AddRecords(canvas);

    AnimatedButton* play = IB::TextButton(content, "PlayButton", canvas, {640.0f, 200.0f}, {0.0f, -130.0f},
                                          "Primary", "Play", "Play");
    // The transition sits on the button but isn't wired to its tap. The tap goes to the
    // controller's Play, which is handed this transition, while the two buttons of the resume row
    // run their own.
    auto* toGame = play->GetSceneObject()->AddComponent<SceneTransition>();
    toGame->scene = Scenes::Game;
    toGame->duration = Scenes::TransitionSeconds;

    auto* scene = SceneObject::Create("HomeScene")->AddComponent<HomeScene>();
    scene->_playTransition = toGame;
    play->onClick().AddListener(*scene, [scene] { scene->Play(); });
    scene->_playButton = play->GetSceneObject();
    AddResumeRow(content, canvas, scene);

    // The five small buttons, each with its caption below.
    constexpr float RowY = -500.0f;
    constexpr float Size = 160.0f;
    // Steps of 200 leave 40 units between buttons of 160 and 10 between captions of 190. The
    // captions below use the same index, so both arrays must keep the order in which the buttons
    // are made.
    constexpr std::array<float, 5> Xs{-400.0f, -200.0f, 0.0f, 200.0f, 400.0f};
    AnimatedButton* music = IB::SwitchButton(content, "MusicButton", canvas, Size, {Xs[0], RowY}, "Music");
    // This is the button's second listener: SwitchButton has already added the one that swaps the
    // picture. The controller's method therefore has no need to change the picture on a tap.
    music->onClick().AddListener(*scene, [scene] { scene->ChangeBGMMusicState(); });
    AnimatedButton* sound = IB::SwitchButton(content, "SoundButton", canvas, Size, {Xs[1], RowY}, "Sound");
    sound->onClick().AddListener(*scene, [scene] { scene->ChangeSFXMusicState(); });
    AnimatedButton* rank = IB::IconButton(content, "RankButton", canvas, Size, {Xs[2], RowY}, "Rank");
    rank->onClick().AddListener(*scene, [scene] { scene->OpenRankPopUp(); });
    AnimatedButton* rate = IB::IconButton(content, "RateButton", canvas, Size, {Xs[3], RowY}, "Rate");
    rate->onClick().AddListener(*scene, [scene] { scene->Rate(); });
    AnimatedButton* stats = StatsButton(content, canvas, Size, {Xs[4], RowY});
    stats->onClick().AddListener(*scene, [scene] { scene->OpenStatsPopUp(); });
    constexpr std::array<const char*, 5> Captions{"Music", "Sounds", "Leaders", "Rate", "Stats"};
    for (size_t i = 0; i < Captions.size(); ++i) {
        // The caption is centred 120 under the button's centre: the button ends 80 below it and
        // the caption's box starts at 95, a gap of 15.
        IB::Label(std::string(Captions[i]) + "Caption", canvas, {190.0f, 50.0f}, {Xs[i], RowY - 120.0f},
                  Captions[i], 38, IB::DimTextColor);
    }
    // After the bottom row, so the keys go from Play along the row before the corners.
    AddCornerButtons(content, canvas, scene);

    scene->_backgroundMusicButton = music;
    scene->_sfxMusicButton = sound;
    // The controller keeps the panels as scene objects, not as pop-up components. They are made
    // once, together with the scene.
    scene->_rankPopUp = IB::RankPopUpPanel(content, canvas)->GetSceneObject();
    scene->_statsPopUp = IB::StatsPopUpPanel(content, canvas)->GetSceneObject();
    // Tab and the arrows reach the screen's buttons, and the open pop-up's.
    scene->GetSceneObject()->AddComponent<ButtonFocus>()->screen = canvas;
    scene->_settingsPopUp = PlayerPopUps::SettingsPanel(content, canvas)->GetSceneObject();
    scene->_howToPlayPopUp = PlayerPopUps::HowToPlayPanel(content, canvas)->GetSceneObject();
    return scene;
}

} // namespace content
