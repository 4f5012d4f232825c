// Cost of one frame (Engine::Step on the headless back end) on a scene shaped like the game's:
// a full board of sprites with colliders under a camera, a canvas with labels and an image, and
// a component with an Update and a routine; and the same frame with no objects at all.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

using engine::SceneObject;

// Stands in for the game's per-frame work: an Update reading time and a routine waking every frame.
class Ticker final : public engine::Behaviour<Ticker> {
public:
    int64_t updates = 0;
    int64_t wakes = 0;

protected:
    void Start() override { StartRoutine(Tick()); }
    void Update() override {
        _elapsed += engine::Time::deltaTime();
        GetTransform().SetPosition({0.0f, _elapsed, 0.0f});
        ++updates;
    }

private:
    engine::Routine Tick() {
        for (;;) {
            ++wakes;
            co_await engine::NextFrame{};
        }
    }

    float _elapsed = 0.0f;
};

SceneObject* Element(const char* name, SceneObject* parent, engine::Vector2 position, engine::Vector2 size) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->anchoredPosition = position;
    layout->sizeDelta = size;
    return object;
}

// The 8 x 14 board filled with blocks, a score canvas, and one ticking component.
Ticker* BuildGameLikeScene() {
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

    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    SceneObject* hud = Element("Hud", canvas->GetSceneObject(), {0.0f, 800.0f}, {1000.0f, 200.0f});
    hud->AddComponent<engine::UIImage>(blockA);
    const char* const labels[] = {"Score", "12345", "Level", "7"};
    for (int i = 0; i < 4; ++i) {
        SceneObject* label =
            Element("Label", hud, {-375.0f + 250.0f * static_cast<float>(i), 0.0f}, {240.0f, 80.0f});
        label->AddComponent<engine::Text>(labels[i], 40);
    }
    return SceneObject::Create("Game")->AddComponent<Ticker>();
}

void Frame(benchmark::State& state) {
    const bool withScene = state.range(0) != 0;
    engine::HeadlessEngine headless;
    Ticker* ticker = withScene ? BuildGameLikeScene() : nullptr;
    headless.StepFrames(120); // warm up: starts run, buffers and texture caches reach steady size
    const int64_t updatesBefore = withScene ? ticker->updates : 0;
    const int64_t wakesBefore = withScene ? ticker->wakes : 0;
    const int64_t drawnBefore = headless.GetPlatform().NullRenderer().Totals().batches;
    for (auto _ : state) {
        headless.StepFrame();
    }
    if (withScene) {
        // The frames did their work: Update ran, the routine woke and something was drawn every frame.
        if (ticker->updates - updatesBefore < state.iterations() ||
            ticker->wakes - wakesBefore < state.iterations() ||
            headless.GetPlatform().NullRenderer().Totals().batches - drawnBefore < state.iterations()) {
            state.SkipWithError("the scene was not updated and drawn every frame");
        }
    }
    state.counters["objects"] = static_cast<double>(headless.GetEngine().GetObjectCount());
}

} // namespace

BENCHMARK(Frame)->Arg(1)->Arg(0)->ArgName("scene");
