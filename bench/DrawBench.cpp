// Cost of the real drawing path, drawn by the SDL software renderer into memory through the
// engine's renderer, as `glowtile --headless` draws: a full 8 x 14 board of the game's own block
// art, the backdrop and the board background, and a canvas with labels; and the home screen as the
// game builds it, its buttons breathing. Reports the time per frame and,
// as allocs_per_frame, the heap allocations per frame: the game's through a replaced global
// operator new, SDL's own through SDL_SetMemoryFunctions (SDL_ttf, fontconfig and FreeType call
// malloc directly and are not counted).
#include "app/FrameLoop.h"
#include "content/art/ArtLibrary.h"
#include "content/art/BlockPalette.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/GameSceneContent.h"
#include "content/scenes/Scenes.h"
#include "content/sound/SoundLibrary.h"
#include "view/CameraManager.h"
#include "view/ViewBackdrop.h"

#include "board/BlockFactory.h"
#include "board/types/BoardDefinition.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Presentation.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "platform/headless/ManualClock.h"
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

std::atomic<int64_t> allocations{0};

void* Counted(void* memory) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return memory;
}
void* SdlMalloc(size_t size) { return Counted(std::malloc(size)); }
void* SdlCalloc(size_t count, size_t size) { return Counted(std::calloc(count, size)); }
void* SdlRealloc(void* memory, size_t size) { return Counted(std::realloc(memory, size)); }
void SdlFree(void* memory) { std::free(memory); }

void* Allocate(std::size_t size) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return Counted(memory);
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    void* memory = std::malloc(size == 0 ? 1 : size);
    return memory == nullptr ? nullptr : Counted(memory);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }

namespace {

using engine::SceneObject;

constexpr int64_t FramesPerIteration = 60;
constexpr engine::PixelSize Output{540, 960}; // the game's default window, in pixels

SceneObject* Label(const char* name, SceneObject* parent, engine::Vector2 at, const char* text,
                   int32_t size) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->anchorMin = {0.5f, 1.0f};
    layout->anchorMax = {0.5f, 1.0f};
    layout->anchoredPosition = at;
    layout->sizeDelta = {480.0f, 120.0f};
    object->AddComponent<engine::Text>(text, size);
    return object;
}

// The board full: every square holds a one-square block, the colours in turn, the two waiting
// rows faded as the game shows them.
void BuildFullBoard(const content::SpriteLibrary& sprites) {
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    const engine::Vector2 boardCenter{(BoardDefinition::Width - 1) * Square / 2.0f,
                                      (BoardDefinition::Height - 1) * Square / 2.0f};
    // The game's camera, so the blocks are shown at the size their art is made for, as in play.
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition(
        {boardCenter.x,
         -Square / 2.0f - content::GameSceneContent::RoomBelowBoard + content::GameSceneContent::CameraSize,
         -10.0f});
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0.03f, 0.04f, 0.08f, 1.0f};
    cameraObject->AddComponent<CameraManager>()->_defaultOrthographicSize =
        content::GameSceneContent::CameraSize;

    SceneObject* backdrop = SceneObject::Create("Backdrop");
    backdrop->AddComponent<engine::SpriteRenderer>(sprites.Get("Backdrop"), content::Scenes::BackdropOrder)
        ->isStatic = true;
    backdrop->AddComponent<ViewBackdrop>();
    SceneObject* board = SceneObject::Create("Board");
    board->GetTransform().SetPosition({boardCenter.x, boardCenter.y, 0.0f});
    board->AddComponent<engine::SpriteRenderer>(sprites.Get("BoardBackground"), content::Scenes::BoardOrder)
        ->isStatic = true;

    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            const int32_t color = (row * 3 + column) % content::ColorCount;
            const SquareCoordinate at(row, column);
            const BlockPtr block =
                BlockFactory::GetBlock(Block::GetID(), {color, BlockType::One_Square, PoolKey{}}, at, at);
            SceneObject* object = SceneObject::Create("Block");
            object->GetTransform().SetPosition({block->WorldPosition().x, block->WorldPosition().y, 0.0f});
            auto* look = object->AddComponent<engine::SpriteRenderer>(
                sprites.Block(color, BlockType::One_Square), content::Scenes::BlockOrder);
            if (row >= BoardDefinition::ThresholdRow) {
                look->color.a = 0.5f;
            }
        }
    }

    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->matchWidthOrHeight = 1.0f;
    Label("Title", canvas, {0.0f, -90.0f}, "Glow Tile Cascade", 88);
    Label("Score", canvas, {-260.0f, -200.0f}, "Score 12345", 40);
    Label("Best", canvas, {260.0f, -200.0f}, "Best 67890", 40);
}

// Runs `build`'s scene in the app's frame loop, headless, and reports the cost of a frame.
template <typename Build, typename Check>
void DrawScene(benchmark::State& state, Build build, Check check) {
    SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);
    const auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine(clock);
    platform::SdlOptions options;
    options.headless = true;
    options.audio = false;
    options.windowSize = Output;
    const platform::SdlPlatform::StartResult started = platform::SdlPlatform::Create(options);
    if (!started.platform) {
        state.SkipWithError(started.error.c_str());
        return;
    }
    const auto sprites = std::make_shared<const content::SpriteLibrary>(
        content::ArtLibrary(content::Scenes::CellPixelsFor(started.platform->Renderer().OutputSize())));
    build(sprites);
    app::FrameLoop loop(engine, *started.platform);
    loop.UseFixedSteps(*clock);
    loop.Run(FramesPerIteration); // warm up: textures uploaded, text rendered, buffers grown

    const int64_t allocationsBefore = allocations.load();
    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frames += loop.Run(FramesPerIteration);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const engine::Renderer::Stats& drawn = engine.GetPresentation().GetGraphics().GetRenderer().LastFrame();
    if (!check(drawn)) {
        state.SkipWithError("the scene was not all drawn");
    }
    state.SetItemsProcessed(frames);
    state.counters["ms_per_frame"] = frames > 0 ? seconds * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(frames)
                   : 0.0;
    state.counters["batches"] = drawn.batches;
    state.counters["shown_copies"] = static_cast<double>(started.platform->Drawing().ShownCopyCount());
}

void DrawFullBoard(benchmark::State& state) {
    DrawScene(
        state,
        [](const std::shared_ptr<const content::SpriteLibrary>& sprites) {
            engine::SceneManager::RegisterScene("FullBoard", [sprites] { BuildFullBoard(*sprites); });
            engine::SceneManager::LoadSceneNow("FullBoard");
        },
        [](const engine::Renderer::Stats& drawn) {
            return drawn.sprites >= BoardDefinition::Width * BoardDefinition::Height + 2 && drawn.texts >= 3;
        });
}

// Moves its sprite a pixel's width to and fro every frame, so that no frame is the one before again.
class Flicker final : public engine::Behaviour<Flicker> {
protected:
    void Update() override {
        engine::Transform& transform = GetTransform();
        engine::Vector3 at = transform.GetPosition();
        at.x = at.x > 0.0f ? 0.0f : 0.02f;
        transform.SetPosition(at);
    }
};

// The full board with one block flickering: every frame drawn (an unchanged frame, as in
// DrawFullBoard and DrawHome, is the last one left as it was).
void DrawFullBoardChanging(benchmark::State& state) {
    DrawScene(
        state,
        [](const std::shared_ptr<const content::SpriteLibrary>& sprites) {
            engine::SceneManager::RegisterScene("FullBoardChanging", [sprites] {
                BuildFullBoard(*sprites);
                SceneObject* flicker = SceneObject::Create("Flicker");
                flicker->AddComponent<engine::SpriteRenderer>(sprites->Block(0, BlockType::One_Square),
                                                              content::Scenes::BlockOrder + 1);
                flicker->AddComponent<Flicker>();
            });
            engine::SceneManager::LoadSceneNow("FullBoardChanging");
        },
        [](const engine::Renderer::Stats& drawn) {
            return drawn.sprites >= BoardDefinition::Width * BoardDefinition::Height + 3 && drawn.texts >= 3;
        });
}

// The home screen with its saved data in memory and no music.
void DrawHome(benchmark::State& state) {
    DrawScene(
        state,
        [](const std::shared_ptr<const content::SpriteLibrary>& sprites) {
            engine::Settings::SetStore(std::make_shared<engine::MemorySettingsStore>());
            content::Scenes::Register({nullptr, std::make_shared<const content::SoundLibrary>(), sprites});
            engine::SceneManager::LoadSceneNow(content::Scenes::Home);
        },
        [](const engine::Renderer::Stats& drawn) { return drawn.images >= 10 && drawn.texts >= 8; });
}

} // namespace

BENCHMARK(DrawFullBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawFullBoardChanging)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawHome)->Unit(benchmark::kMillisecond);
