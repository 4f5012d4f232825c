// The scene data on the headless engine: the demo scene's sound manager holds every clip of the
// clip table from the sound library, its music starts and loops, and its board view shows the
// first blocks of a game where the model puts them, inside the camera's view.
#include "content/Scenes.h"

#include "audio/SoundManager.h"
#include "board/BlockDefinition.h"
#include "board/BoardDefinition.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"
#include "view/DemoBoardPlay.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using content::Scenes;
using content::SoundLibrary;
using platform::AudioRecord;

namespace {

const content::SceneContent& Content() {
    static const content::SceneContent made = [] {
        auto art = std::make_shared<const content::ArtLibrary>(32);
        return content::SceneContent{art, std::make_shared<const SoundLibrary>(),
                                     std::make_shared<const content::SpriteLibrary>(*art)};
    }();
    return made;
}

std::vector<std::string> NamesOf(const std::vector<SoundManager::Clip>& clips) {
    std::vector<std::string> names;
    for (const SoundManager::Clip& clip : clips) {
        names.push_back(clip ? clip->name : "(none)");
    }
    return names;
}

} // namespace

TEST(Scenes, DemoSoundManagerHoldsEveryClipOfTheClipTable) {
    engine::HeadlessEngine headless;
    Scenes::Register(Content());
    engine::SceneManager::LoadSceneNow(Scenes::Demo);
    headless.StepFrame();
    const SoundManager& sound = SoundManager::Instance();

    const std::vector<std::pair<SoundManager::Clip SoundManager::*, std::string_view>> fields = {
        {&SoundManager::backgroundMusicClip, SoundLibrary::BackgroundMusic},
        {&SoundManager::moveABlockSFXClip, SoundLibrary::Move},
        {&SoundManager::blocksFallSFXClip, SoundLibrary::Fall},
        {&SoundManager::blockHasRainbowComboSFXClip, SoundLibrary::RainbowCombo},
        {&SoundManager::buttonClickSFXClip, SoundLibrary::ButtonClick},
        {&SoundManager::levelUpSFXClip, SoundLibrary::LevelUp},
        {&SoundManager::reachHighScoreSFXClip, SoundLibrary::NewBest},
        {&SoundManager::scoreUpdateSFXClip, SoundLibrary::ScoreTick},
        {&SoundManager::openAskToContinuePopUpSFXClip, SoundLibrary::ContinueOffer},
        {&SoundManager::gameOverSFXClip, SoundLibrary::GameOver},
    };
    for (const auto& [field, name] : fields) {
        EXPECT_EQ(sound.*field, Content().sounds->Get(name)) << name;
    }
    EXPECT_EQ(NamesOf(sound.blocksCombosSFXClips),
              (std::vector<std::string>{"Combo/1", "Combo/2", "Combo/3", "Combo/4", "Combo/5", "Combo/6"}));
    EXPECT_EQ(NamesOf(sound.blocksCombosSpeakingSFXClips),
              (std::vector<std::string>{"ComboCall/2", "ComboCall/3", "ComboCall/4", "ComboCall/5",
                                        "ComboCall/6"}));
}

TEST(Scenes, DemoMusicStartsOnceLoopsAndCarriesOnWhenTheSceneLoadsAgain) {
    engine::HeadlessEngine headless;
    Scenes::Register(Content());
    engine::SceneManager::LoadSceneNow(Scenes::Demo);
    headless.StepSeconds(1.0);
    engine::SceneManager::LoadScene(Scenes::Demo);
    headless.StepSeconds(1.0);

    std::vector<AudioRecord> started;
    for (const AudioRecord& record : headless.GetAudio().Records()) {
        if (record.kind == AudioRecord::Kind::Started) {
            started.push_back(record);
        }
        EXPECT_NE(record.kind, AudioRecord::Kind::Stopped) << record.clipName << " stopped";
    }
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clipName, SoundLibrary::BackgroundMusic);
    EXPECT_TRUE(started[0].loop);
    EXPECT_FALSE(started[0].mute); // the music switch is on by default
    // One manager for the run: the second load's copy went away.
    int32_t managers = 0;
    for (const engine::SceneObject* root : headless.GetEngine().GetRootObjects()) {
        managers += root->GetName() == "SoundManager" ? 1 : 0;
    }
    EXPECT_EQ(managers, 1);
}

TEST(Scenes, DemoBoardViewShowsTheFirstBlocksOfAGameLandedAndTheWaitingOnesFadedInsideTheView) {
    for (const engine::PixelSize screen :
         {engine::PixelSize{540, 960}, engine::PixelSize{1280, 720}, engine::PixelSize{540, 1200}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        engine::HeadlessEngine headless;
        headless.SetScreenSize(screen);
        Scenes::Register(Content());
        engine::SceneManager::LoadSceneNow(Scenes::Demo);
        headless.StepFrame();
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const auto* play = engine::FindObjectOfType<DemoBoardPlay>();
        const auto* board = engine::FindObjectOfType<BoardGUI>();
        ASSERT_NE(play, nullptr);
        ASSERT_NE(board, nullptr);

        // Two or three first blocks on the board, two to four waiting above it, one view each.
        const std::vector<BlockPtr>& landed = play->GameBoard().GetBlocks();
        const std::vector<BlockPtr>& waiting = play->SpawningBoard().GetBlocks();
        EXPECT_GE(landed.size(), 2u);
        EXPECT_LE(landed.size(), 3u);
        EXPECT_GE(waiting.size(), 1u);
        ASSERT_EQ(board->BlockGUIs().size(), landed.size() + waiting.size());
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * camera->aspect();
        const engine::Vector3 eye = camera->GetTransform().GetPosition();
        for (const BlockPtr& block : landed) {
            EXPECT_LE(block->worldCoordinate.y, 1); // the first blocks rest at the bottom
        }
        for (const BlockPtr& block : waiting) {
            EXPECT_GE(block->worldCoordinate.y, BoardDefinition::ThresholdRow);
        }
        for (const auto* blocks : {&landed, &waiting}) {
            for (const BlockPtr& block : *blocks) {
                const BlockGUI* view = board->FindBlockGUI(*block);
                ASSERT_NE(view, nullptr);
                const auto* look = view->GetComponent<engine::SpriteRenderer>();
                const engine::Vector3 at = view->GetTransform().GetPosition();
                EXPECT_FLOAT_EQ(at.x, block->WorldPosition().x);
                EXPECT_FLOAT_EQ(at.y, block->WorldPosition().y);
                EXPECT_EQ(look->sprite, Content().sprites->Block(block->blockColorAndType.blockColor,
                                                                 block->blockColorAndType.blockType));
                EXPECT_EQ(look->color.a, blocks == &waiting ? BlockDefinition::BlurredColorAlpha : 1.0f);
                EXPECT_EQ(view->IsDraggable(), blocks == &landed);
                const engine::Vector2 half = look->sprite->GetWorldSize() * 0.5f;
                EXPECT_GE(at.x - half.x, eye.x - halfWidth);
                EXPECT_LE(at.x + half.x, eye.x + halfWidth);
                EXPECT_GE(at.y - half.y, eye.y - halfHeight);
                EXPECT_LE(at.y + half.y, eye.y + halfHeight);
            }
        }
        const auto* title = engine::FindObjectOfType<engine::Text>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, "Glow Tile Cascade");
        // The title's box ends above the board's top edge on the screen (screen y grows down).
        const auto* canvas = engine::FindObjectOfType<engine::Canvas>();
        const engine::UIRect box = title->GetComponent<engine::RectTransform>()->GetCanvasRect();
        const float titleBottom = canvas->CanvasToScreen({box.x, box.y}).y;
        constexpr float Square = BoardDefinition::DistanceBetweenSquares;
        const float boardTop = camera->WorldToScreen2D({0.0f, (BoardDefinition::Height - 0.5f) * Square}).y;
        EXPECT_LT(titleBottom, boardTop);
        EXPECT_GE(canvas->CanvasToScreen({box.x, box.y + box.height}).y, 0.0f); // and starts on the screen
    }
}
