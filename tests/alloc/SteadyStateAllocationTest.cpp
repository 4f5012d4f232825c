// Counts heap allocations of whole frames in a steady scene: world sprites, colliders picked
// every frame, a canvas with images, fills, labels and groups, a looping animator, a focused
// text field, and a pointer pressing, dragging and clicking; and the game's board view in play
// on its pools, between the turn loop's calls; the game scene waiting for a move while a block
// is held and dragged; routines, tweens and delayed calls started over and over; and publishes
// on the bus while an observer looks on. Its own program, because
// it counts through the replaced global operator new of alloc/CountingAllocator.cpp.
//
// [SECTION] the engine's widgets
// [SECTION] the board view in play
// [SECTION] the game scene waiting for a move
// [SECTION] animations started again and again
// [SECTION] the bus observed
#include "alloc/CountingAllocator.h"
#include "bus/EventManager.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/BoardViewTemplates.h"
#include "content/scenes/GameSceneContent.h"
#include "content/sound/SoundLibrary.h"
#include "flow/GameplayManager.h"
#include "view/BoardGUI.h"

#include "board/BlockSolver.h"
#include "board/BoardUtils.h"
#include "board/types/BlockDefinition.h"
#include "generation/BottomBlockCreator.h"
#include "generation/TopBlockCreator.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/input/InputField.h"
#include "engine/input/Physics2D.h"
#include "engine/input/PointerClickHandler.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "engine/runtime/PlatformBackend.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/HeadlessEngine.h"
#include "random/Random.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// [SECTION] the engine's widgets
namespace {
using engine::SceneObject;
using engine::Vector2;

// Draws nothing and keeps nothing per frame, so every allocation counted is the engine's.
class CountingBackend final : public engine::RenderBackend {
public:
    engine::TextureId RegisterTexture(std::shared_ptr<const engine::Image> image) override {
        for (size_t i = 0; i < _images.size(); ++i) {
            if (_images[i] == image) {
                return static_cast<engine::TextureId>(i + 1);
            }
        }
        _images.push_back(std::move(image));
        return static_cast<engine::TextureId>(_images.size());
    }
    void ReleaseTexture(engine::TextureId /*texture*/) override {}
    engine::PixelSize TextureSize(engine::TextureId /*texture*/) const override { return {}; }
    void BeginFrame(engine::Color /*clear*/) override {}
    using engine::RenderBackend::DrawTriangles;
    void DrawTriangles(engine::TextureId /*texture*/, std::span<const engine::Vertex> vertices,
                       std::span<const int32_t> indices) override {
        ++batches;
        triangles += static_cast<long>((indices.empty() ? vertices.size() : indices.size()) / 3);
    }
    void DrawText(const engine::TextRequest& /*request*/) override { ++texts; }
    engine::Vector2 MeasureText(std::string_view /*text*/, int32_t /*pixelSize*/) override { return {}; }
    void SetClip(std::optional<engine::PixelRect> /*clip*/) override {}
    void EndFrame() override {}
    engine::PixelSize OutputSize() const override { return {540, 960}; }
    engine::Image ReadPixels() override { return {}; }

    long batches = 0;
    long triangles = 0;
    long texts = 0;

private:
    std::vector<std::shared_ptr<const engine::Image>> _images;
};

// A pointer that goes down on a block, drags for a while, is let go, then taps a button.
class ScriptedPlatform final : public engine::PlatformBackend {
public:
    void PumpEvents(engine::PlatformEvents& frame) override {
        frame.BeginFrame();
        const int phase = static_cast<int>(_frame++ % 40);
        if (phase == 0) {
            frame.PressPointer({200.0f, 500.0f}, engine::PointerButton::Left, true);
        } else if (phase < 20) {
            frame.MovePointer({200.0f + static_cast<float>(phase) * 3.0f, 500.0f});
        } else if (phase == 20) {
            frame.ReleasePointer({260.0f, 500.0f});
        } else if (phase == 30) {
            frame.PressPointer({270.0f, 100.0f}, engine::PointerButton::Left, false);
        } else if (phase == 31) {
            frame.ReleasePointer({270.0f, 100.0f});
        }
    }
    engine::RenderBackend& Renderer() override { return backend; }
    void Present() override { ++presented; }
    engine::AudioMixer& Mixer() override { return _mixer; }
    void SetTargetFrameRate(int32_t /*framesPerSecond*/) override {}
    void SetTextInput(bool /*enabled*/) override {}

    CountingBackend backend;
    long presented = 0;

private:
    engine::AudioMixer _mixer;
    long _frame = 0;
};

// Reads the pointer and picks a block every frame, as the player's input does.
class Picker : public engine::Behaviour<Picker> {
public:
    long hits = 0;

protected:
    void Update() override {
        if (!engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonDown(0)) {
            return;
        }
        const engine::Vector3 screen = engine::Input::mousePosition();
        const engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint(screen);
        if (engine::Physics2D::Raycast({world.x, world.y}, {0.0f, 0.0f}, engine::Physics2D::Infinity,
                                       "Block")) {
            ++hits;
        }
    }
};

class Clicks : public engine::Behaviour<Clicks>, public engine::IPointerClickHandler {
public:
    long count = 0;
    void OnPointerClick(const engine::PointerEventData& /*eventData*/) override { ++count; }
};

SceneObject* Element(const char* name, SceneObject* parent, Vector2 position, Vector2 size) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->anchoredPosition = position;
    layout->sizeDelta = size;
    return object;
}
} // namespace

TEST(SteadyState, FramesOfDrawingPickingAndInterfaceDoNotAllocate) {
    engine::HeadlessEngine headless;
    ScriptedPlatform platform;
    headless.GetEngine().GetPresentation().AttachPlatform(&platform);

    auto* camera = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 6.5f;
    const auto sheetA = std::make_shared<const engine::Image>(64, 64, engine::Rgba8{255, 0, 0, 255});
    const auto sheetB = std::make_shared<const engine::Image>(64, 64, engine::Rgba8{0, 255, 0, 255});
    const auto blockA = engine::Sprite::Create(sheetA, 64.0f);
    const auto blockB = engine::Sprite::Create(sheetB, 64.0f);
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 8; ++column) {
            SceneObject* block = SceneObject::Create("Block");
            block->SetLayer("Block");
            block->GetTransform().SetPosition({-3.675f + 1.05f * static_cast<float>(column),
                                               -6.0f + 1.05f * static_cast<float>(row), 0.0f});
            block->AddComponent<engine::SpriteRenderer>((row + column) % 3 == 0 ? blockA : blockB, row % 2);
            block->AddComponent<engine::BoxCollider2D>();
        }
    }
    auto* picker = SceneObject::Create("Input")->AddComponent<Picker>();

    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    SceneObject* hud = Element("Hud", canvas->GetSceneObject(), {0.0f, 800.0f}, {1000.0f, 200.0f});
    hud->AddComponent<engine::UIImage>(blockA);
    hud->AddComponent<engine::CanvasGroup>()->alpha = 0.8f;
    for (int i = 0; i < 6; ++i) {
        SceneObject* label =
            Element("Label", hud, {-400.0f + 160.0f * static_cast<float>(i), 0.0f}, {150.0f, 80.0f});
        label->AddComponent<engine::Text>("A long score label 1234567890", 40);
    }
    SceneObject* bar = Element("Bar", hud, {0.0f, -80.0f}, {800.0f, 20.0f});
    auto* fill = bar->AddComponent<engine::UIImage>(blockB);
    fill->type = engine::ImageType::Filled;
    SceneObject* button = Element("Button", canvas->GetSceneObject(), {0.0f, 750.0f}, {300.0f, 120.0f});
    button->AddComponent<engine::UIImage>();
    auto* clicks = button->AddComponent<Clicks>();

    auto pulse = std::make_shared<engine::AnimationClip>("Pulse", true);
    pulse->Add(engine::AnimatedProperty::Alpha, {{0.0f, 0.2f}, {0.5f, 1.0f}, {1.0f, 0.2f}})
        .Add(engine::AnimatedProperty::Scale, {{0.0f, 1.0f}, {0.5f, 1.1f}, {1.0f, 1.0f}}, "Bar");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle").AddState("Pulse", pulse).AddTransition("Idle", "Pulse", "Start");
    auto* animator = hud->AddComponent<engine::Animator>(controller);
    animator->SetTrigger("Start");

    SceneObject* fieldObject = Element("Name", canvas->GetSceneObject(), {0.0f, -300.0f}, {400.0f, 80.0f});
    fieldObject->AddComponent<engine::UIImage>();
    auto* fieldLabel = SceneObject::Create("Text", fieldObject)->AddComponent<engine::Text>();
    auto* field = fieldObject->AddComponent<engine::InputField>();
    field->textComponent = fieldLabel;
    field->SetCharacterLimit(12);
    field->SetText("Player");

    headless.StepFrames(120); // warm up: buffers reach their steady size
    field->ActivateInputField();
    headless.StepFrames(40);

    constexpr int Frames = 600;
    const long hitsBefore = picker->hits;
    const long clicksBefore = clicks->count;
    const long batchesBefore = platform.backend.batches;
    alloctest::Start();
    for (int frame = 0; frame < Frames; ++frame) {
        fill->SetFillAmount(static_cast<float>(frame % 100) / 100.0f);
        headless.StepFrame();
    }
    const long counted = alloctest::Stop();

    // The scene really was drawn, picked and clicked during the measured frames.
    EXPECT_GT(picker->hits - hitsBefore, 0);
    EXPECT_EQ(clicks->count - clicksBefore, Frames / 40);
    EXPECT_GE(platform.backend.batches - batchesBefore, static_cast<long>(Frames) * 3);
    std::printf("steady state: %ld allocations in %d frames (%.2f per frame)\n", counted, Frames,
                static_cast<double>(counted) / Frames);
    EXPECT_EQ(counted, 0);
}

// [SECTION] the board view in play
namespace {

// A platform that draws into the counting back end and reads no input.
class QuietPlatform final : public engine::PlatformBackend {
public:
    void PumpEvents(engine::PlatformEvents& frame) override { frame.BeginFrame(); }
    engine::RenderBackend& Renderer() override { return backend; }
    void Present() override {}
    engine::AudioMixer& Mixer() override { return _mixer; }
    void SetTargetFrameRate(int32_t /*framesPerSecond*/) override {}
    void SetTextInput(bool /*enabled*/) override {}

    CountingBackend backend;

private:
    engine::AudioMixer _mixer;
};

// The turn loop's calls into the board view without a player: the waiting blocks drop in,
// full rows are solved with their effects one frame later and the rest falls, new blocks come
// in; a full board is continued as after a rewarded video (the bottom rows deleted and faded).
// Act runs only when its wait is over; every other frame nothing touches the board view.
class BoardScript {
public:
    explicit BoardScript(BoardGUI& view) : _view(view) {
        _spawning = BottomBlockCreator().CreateBlocks(_game);
        _view.CreateBlocks(_spawning.GetBlocks(), BlockDefinition::BlurredColorAlpha);
        std::vector<BlockPtr> all = BoardUtils::GetBlocks({&_game, &_spawning});
        _game = _solver.MoveBlocksDown(all);
        _view.MoveBlocksDown(_game.GetBlocks(), false);
        BringIn();
    }

    // True when it called the board view this frame.
    bool Frame() {
        if (--_wait > 0) {
            return false;
        }
        switch (_phase) {
        case Phase::Drop: {
            std::vector<BlockPtr> all = BoardUtils::GetBlocks({&_game, &_spawning});
            _game = _solver.MoveBlocksDown(all);
            _view.MoveBlocksDown(_game.GetBlocks(), true);
            Next(Phase::Combo, 12); // 0.2 s of fall
            break;
        }
        case Phase::Combo:
            if (!_game.HasAComboInGame()) {
                if (_game.IsFull()) {
                    _view.Delete6BottomRows();
                    Next(Phase::Continue, 36); // BlocksFallingAfterWatchingAdsTime 0.6 s
                } else {
                    BringIn();
                    Next(Phase::Drop, 30);
                }
                break;
            } else {
                ComboPreSolver pre = _solver.PreSolveCombos(_game);
                if (pre.hasRainbowCombo) {
                    _view.PreSolveCombos(pre);
                }
                const ComboSolver solved = _solver.SolveCombos(pre);
                _game = solved.returnedBoard;
                _view.SolveCombos(solved);
                ++solvedSteps;
                Next(Phase::Effects, 1);
            }
            break;
        case Phase::Effects:
            _view.CreateBlockExplosionEffects();
            Next(Phase::FallAfterCombo, 9); // BlocksExplodingWaitingTime 0.15 s
            break;
        case Phase::FallAfterCombo: {
            std::vector<BlockPtr> remaining = _game.GetBlocks();
            _game = _solver.MoveBlocksDown(remaining);
            _view.MoveBlocksDown(_game.GetBlocks(), true);
            Next(Phase::Combo, 48); // WaitForNextComboDelayTime 0.8 s
            break;
        }
        case Phase::Continue: {
            std::vector<BlockPtr> kept = _view.GetBlocks();
            _game = _solver.MoveBlocksDown(kept);
            _view.MoveBlocksDown(_game.GetBlocks(), true);
            ++continued;
            Next(Phase::Combo, 12);
            break;
        }
        }
        return true;
    }

    int solvedSteps = 0;
    int continued = 0;

private:
    enum class Phase { Drop, Combo, Effects, FallAfterCombo, Continue };

    void BringIn() {
        _spawning = TopBlockCreator().CreateBlocks(_game);
        _view.CreateBlocks(_spawning.GetBlocks(), BlockDefinition::BlurredColorAlpha);
    }
    void Next(Phase phase, int frames) {
        _phase = phase;
        _wait = frames;
    }

    BoardGUI& _view;
    BlockSolver _solver;
    Board _game;
    Board _spawning;
    Phase _phase = Phase::Drop;
    int _wait = 30;
};

} // namespace

TEST(SteadyState, ABoardViewInPlayCreatesNoObjectOnceWarmAndAllocatesNothingBetweenItsCalls) {
    engine::HeadlessEngine headless;
    QuietPlatform platform;
    headless.GetEngine().GetPresentation().AttachPlatform(&platform);
    engine::Random::InitState(7);
    auto* camera = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 8.0f;
    camera->GetTransform().SetPosition({3.7f, 6.8f, -10.0f});
    static const content::ArtLibrary art(16);
    static const content::SpriteLibrary sprites(art);
    content::BoardViewTemplates::AddPools(sprites);
    BoardGUI* view = content::BoardViewTemplates::AddBoardView(sprites, nullptr);
    BoardScript script(*view);

    // Warm up: long enough for several full boards, so every pool has grown to what play needs.
    for (int frame = 0; frame < 60 * 240; ++frame) {
        script.Frame();
        headless.StepFrame();
    }
    const int stepsBefore = script.solvedSteps;
    const int continuedBefore = script.continued;
    const std::size_t objectsBefore = headless.GetEngine().GetObjectCount();
    const long batchesBefore = platform.backend.batches;

    constexpr int Frames = 60 * 120;
    long quietFrames = 0;
    long quietAllocations = 0;
    long callAllocations = 0;
    for (int frame = 0; frame < Frames; ++frame) {
        alloctest::Start();
        const bool called = script.Frame();
        headless.StepFrame();
        const long counted = alloctest::Stop();
        if (called) {
            callAllocations += counted;
        } else {
            ++quietFrames;
            quietAllocations += counted;
        }
    }

    // The board really played: rows were solved, full boards continued, and it was drawn.
    EXPECT_GT(script.solvedSteps - stepsBefore, 0);
    EXPECT_GT(script.continued - continuedBefore, 0);
    EXPECT_GE(platform.backend.batches - batchesBefore, Frames); // at least one batch a frame
    EXPECT_GT(quietFrames, Frames * 9 / 10);
    std::printf("board view: %zu -> %zu objects; %ld allocations in %ld frames between calls, %ld in %ld "
                "frames with a call\n",
                objectsBefore, headless.GetEngine().GetObjectCount(), quietAllocations, quietFrames,
                callAllocations, Frames - quietFrames);
    EXPECT_EQ(headless.GetEngine().GetObjectCount(), objectsBefore);
    EXPECT_EQ(quietAllocations, 0);
}

// [SECTION] the game scene waiting for a move
namespace {

// The pointer as the test sets it before each frame: pressed, held (moved), released or left alone.
class PointerPlatform final : public engine::PlatformBackend {
public:
    enum class Next { Nothing, Press, Hold, Release };

    void PumpEvents(engine::PlatformEvents& frame) override {
        frame.BeginFrame();
        switch (next) {
        case Next::Press:
            frame.PressPointer(position, engine::PointerButton::Left, false);
            break;
        case Next::Hold:
            frame.MovePointer(position);
            break;
        case Next::Release:
            frame.ReleasePointer(position);
            break;
        case Next::Nothing:
            break;
        }
    }
    engine::RenderBackend& Renderer() override { return backend; }
    void Present() override {}
    engine::AudioMixer& Mixer() override { return _mixer; }
    void SetTargetFrameRate(int32_t /*framesPerSecond*/) override {}
    void SetTextInput(bool /*enabled*/) override {}

    CountingBackend backend;
    Next next = Next::Nothing;
    Vector2 position{};

private:
    engine::AudioMixer _mixer;
};

const content::SceneContent& GameContent() {
    static const content::SceneContent made = [] {
        auto art = std::make_shared<const content::ArtLibrary>(16);
        return content::SceneContent{art, std::make_shared<const content::SoundLibrary>(),
                                     std::make_shared<const content::SpriteLibrary>(*art)};
    }();
    return made;
}

} // namespace

TEST(SteadyState, TheGameSceneWaitingForAMoveAllocatesNothingEvenWithABlockHeld) {
    engine::HeadlessEngine headless;
    PointerPlatform platform;
    headless.GetEngine().GetPresentation().AttachPlatform(&platform);
    content::GameSceneContent::Register(GameContent());
    engine::SceneManager::LoadSceneNow(content::GameSceneContent::Name);
    auto* gameplay = engine::FindObjectOfType<GameplayManager>();
    auto* board = engine::FindObjectOfType<BoardGUI>();
    ASSERT_NE(gameplay, nullptr);
    // X one to the left would clear row 0, so the advisor has a move and the suggestion clock
    // runs every frame; D is the block held and dragged.
    gameplay->SetOpening(BoardFromText(R"(
        D......X
        AAABBB.C
    )"),
                         Board());
    headless.StepFrames(10);
    ASSERT_TRUE(gameplay->IsWaitingForMove());
    ASSERT_NE(gameplay->DraggedAIBlock(), nullptr);
    BlockPtr d;
    for (const BlockPtr& block : gameplay->GameBoard().GetBlocks()) {
        if (block->worldCoordinate == SquareCoordinate(1, 0)) {
            d = block;
        }
    }
    ASSERT_NE(d, nullptr);
    const engine::Vector3 at = board->FindBlockGUI(*d)->GetTransform().GetPosition();
    const auto screenOf = [](float x, float y) { return engine::HeadlessEngine::WorldToScreen({x, y}); };

    // Counts the allocations of `frames` frames with the pointer doing `what` at each place.
    const auto count = [&](int frames, PointerPlatform::Next what, auto place) {
        long counted = 0;
        for (int frame = 0; frame < frames; ++frame) {
            platform.next = what;
            platform.position = place(frame);
            alloctest::Start();
            headless.StepFrame();
            counted += alloctest::Stop();
        }
        return counted;
    };
    const auto still = [&](int) { return screenOf(at.x, at.y); };
    const auto right = [&](int frame) {
        return screenOf(at.x + 2.1f * static_cast<float>(frame + 1) / 60.0f, at.y);
    };
    const auto back = [&](int frame) {
        return screenOf(at.x + 2.1f * static_cast<float>(59 - frame) / 60.0f, at.y);
    };
    // A first drag out and back, let go where it began (no move): the shadow and the hint squares
    // of these columns have been shown once, as in any game after its first drags.
    count(1, PointerPlatform::Next::Press, still);
    count(60, PointerPlatform::Next::Hold, right);
    count(60, PointerPlatform::Next::Hold, back);
    count(1, PointerPlatform::Next::Release, still);
    ASSERT_TRUE(gameplay->IsWaitingForMove());

    // Under 5 s of waiting since the release: the suggestion is not shown yet.
    const long idle = count(120, PointerPlatform::Next::Nothing, still);
    const long press = count(1, PointerPlatform::Next::Press, still);
    // Two columns to the right over 60 frames, then held there.
    const long dragged = count(60, PointerPlatform::Next::Hold, right);
    const long held =
        count(120, PointerPlatform::Next::Hold, [&](int) { return screenOf(at.x + 2.1f, at.y); });
    EXPECT_EQ(d->DraggingSquaresCount(), 2);
    EXPECT_TRUE(gameplay->IsWaitingForMove());
    std::printf("game scene waiting: %ld allocations in 120 idle frames, %ld in the press, %ld in 60 dragged "
                "frames, %ld in 120 held frames\n",
                idle, press, dragged, held);
    EXPECT_EQ(idle, 0);
    // The press publishes HideBlockSuggestion; every held frame publishes it again (the input)
    // and ShowBoardHint (the view). The bus snapshots their handlers on the stack, so none of it
    // allocates.
    EXPECT_EQ(press, 0);
    EXPECT_EQ(dragged, 0);
    EXPECT_EQ(held, 0);
}

// [SECTION] animations started again and again
namespace {

// Every 10 frames: a routine that waits a few frames and then a nested routine on the clock, a
// delayed call and a scale tween, all of them over before the next round starts.
class Restarter : public engine::Behaviour<Restarter> {
public:
    long routinesEnded = 0;
    long callsRun = 0;

protected:
    void Update() override {
        if (engine::Time::frameCount() % 10 != 0) {
            return;
        }
        StartRoutine(Blink(3));
        engine::Tween::DelayedCall(*this, 0.1f, [this] { ++callsRun; });
        const float grown = engine::Time::frameCount() % 20 == 0 ? 1.1f : 1.0f;
        engine::Tween::ScaleTo(*GetSceneObject(), {grown, grown, 1.0f}, 0.1f);
    }

private:
    engine::Routine Blink(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            co_await engine::NextFrame{};
        }
        co_await Settle();
        ++routinesEnded;
    }
    static engine::Routine Settle() { co_await engine::WaitForSeconds{0.05f}; }
};

} // namespace

TEST(SteadyState, RoutinesTweensAndDelayedCallsStartedAgainReuseTheRoomOfThoseThatEnded) {
    engine::HeadlessEngine headless;
    auto* restarter = SceneObject::Create("Pulse")->AddComponent<Restarter>();
    headless.StepFrames(60); // the first rounds: the pool gets its blocks

    constexpr int Frames = 600;
    const long endedBefore = restarter->routinesEnded;
    const long callsBefore = restarter->callsRun;
    alloctest::Start();
    headless.StepFrames(Frames);
    const long counted = alloctest::Stop();

    // They really ran: one round every 10 frames, each to its end.
    EXPECT_GE(restarter->routinesEnded - endedBefore, Frames / 10 - 1);
    EXPECT_GE(restarter->callsRun - callsBefore, Frames / 10 - 1);
    std::printf("animations: %ld allocations in %d frames of %ld routines and %ld delayed calls\n", counted,
                Frames, restarter->routinesEnded - endedBefore, restarter->callsRun - callsBefore);
    EXPECT_EQ(counted, 0);
}

// [SECTION] the bus observed
TEST(SteadyState, AnObservedPublishAllocatesOnlyTheCopiesOfItsArgumentsHandedToTheObservers) {
    engine::HeadlessEngine headless;
    long seen = 0;
    std::size_t argumentsSeen = 0;
    const uint64_t first = EventManager::AddObserver(
        [&seen](const EventKey&, const std::vector<std::any>&, std::size_t) { ++seen; });
    const uint64_t second =
        EventManager::AddObserver([&argumentsSeen](const EventKey&, const std::vector<std::any>& arguments,
                                                   std::size_t) { argumentsSeen += arguments.size(); });
    EventManager::Publish<GameEventType::GameFail>(); // the bus is made
    struct Case {
        const char* name;
        void (*publish)();
        long allocationsEach;
    };
    const std::vector<Case> cases{
        {"no argument", [] { EventManager::Publish<GameEventType::GameFail>(); }, 0},
        {"two arguments", [] { EventManager::Publish<GameEventType::ClearRows>(2, 1); }, 1},
        {"three arguments", [] { EventManager::Publish<GameEventType::ShowBoardHint>(1, 2, 3); }, 1},
    };
    for (const Case& c : cases) {
        constexpr int Publishes = 50;
        const long seenBefore = seen;
        alloctest::Start();
        for (int i = 0; i < Publishes; ++i) {
            c.publish();
        }
        const long counted = alloctest::Stop();
        EXPECT_EQ(seen - seenBefore, Publishes) << c.name;
        EXPECT_EQ(counted, c.allocationsEach * Publishes) << c.name;
    }
    EXPECT_EQ(argumentsSeen, 50u * 2 + 50u * 3);
    EventManager::RemoveObserver(first);
    EventManager::RemoveObserver(second);
}
