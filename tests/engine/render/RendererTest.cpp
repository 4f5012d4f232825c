// The renderer: world sprites in sort then creation order, batched by texture, placed by the
// camera; then the canvas in hierarchy order with group alpha, fills and text, in exact order.
#include "RecordingRenderBackend.h"

#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vector2;

namespace {
std::shared_ptr<const engine::Image> Picture(int32_t side) {
    return std::make_shared<const engine::Image>(side, side, engine::Rgba8{255, 255, 255, 255});
}

// Drawing goes to a recording back end; input still comes from the headless platform.
struct Scene {
    HeadlessEngine headless;
    RecordingRenderBackend backend;
    engine::Camera* camera = nullptr;

    Scene() {
        headless.GetEngine().GetPresentation().GetGraphics().SetRenderBackend(&backend);
        camera = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f}); // 5 units up and down: 96 px per unit
    }
};

SpriteRenderer* Sprite(const std::string& name, const engine::SpritePtr& sprite, int order, Vector2 at = {}) {
    SceneObject* object = SceneObject::Create(name);
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    return object->AddComponent<SpriteRenderer>(sprite, order);
}

// Side length of each batch's texture, and its quad count: identifies what was drawn in order.
std::vector<std::pair<int32_t, size_t>> Batches(const RecordingRenderBackend& backend) {
    std::vector<std::pair<int32_t, size_t>> seen;
    for (const RecordedBatch& batch : backend.batches) {
        seen.emplace_back(backend.TextureSize(batch.texture).width, batch.vertices.size() / 6);
    }
    return seen;
}

struct Bounds {
    float left, top, right, bottom;
};
Bounds BoundsOf(const std::vector<engine::Vertex>& vertices, size_t quad) {
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = quad * 6; i < quad * 6 + 6; ++i) {
        b.left = std::min(b.left, vertices[i].position.x);
        b.right = std::max(b.right, vertices[i].position.x);
        b.top = std::min(b.top, vertices[i].position.y);
        b.bottom = std::max(b.bottom, vertices[i].position.y);
    }
    return b;
}
} // namespace

TEST(Renderer, SpritesDrawInSortThenCreationOrderBatchedByTexture) {
    Scene scene;
    const auto a = engine::Sprite::Create(Picture(2));
    const auto b = engine::Sprite::Create(Picture(4));
    SpriteRenderer* first = Sprite("s1", a, 1);
    Sprite("s2", b, 0);
    Sprite("s3", a, 0);
    Sprite("s4", a, 0);
    scene.headless.StepFrame();
    using Seen = std::vector<std::pair<int32_t, size_t>>;
    EXPECT_EQ(Batches(scene.backend), (Seen{{4, 1}, {2, 3}})); // s2, then s3 s4 s1 in one batch

    first->sortingOrder = -1;
    scene.headless.StepFrame();
    EXPECT_EQ(Batches(scene.backend), (Seen{{2, 1}, {4, 1}, {2, 2}}));

    // Textures are registered once, on first draw, and kept.
    scene.headless.StepFrames(3);
    EXPECT_EQ(scene.backend.registerCalls, 2);
}

TEST(Renderer, TheCameraPlacesSpritesWithPivotFlipAndTint) {
    Scene scene;
    scene.camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    const auto sheet = Picture(100); // one texture: both quads go in one batch
    const auto centred = engine::Sprite::Create(sheet, 100.0f);
    const auto corner = engine::Sprite::Create(sheet, {0, 0, 50, 100}, {0.0f, 0.0f}, 100.0f);
    SpriteRenderer* one = Sprite("Centred", centred, 0, {1.0f, 0.0f});
    one->color = {1.0f, 0.5f, 0.0f, 0.5f};
    SpriteRenderer* two = Sprite("Corner", corner, 1, {1.0f, 0.0f});
    two->flipX = true;
    scene.headless.StepFrame();
    EXPECT_EQ(scene.backend.clearColor, scene.camera->backgroundColor);
    ASSERT_EQ(scene.backend.batches.size(), 1u);
    ASSERT_EQ(scene.backend.QuadCount(), 2u);
    const std::vector<engine::Vertex>& vertices = scene.backend.batches[0].vertices;

    const Bounds centredBounds = BoundsOf(vertices, 0); // 1 x 1 unit centred at (1, 0): 96 px
    EXPECT_FLOAT_EQ(centredBounds.left, 318.0f);
    EXPECT_FLOAT_EQ(centredBounds.right, 414.0f);
    EXPECT_FLOAT_EQ(centredBounds.top, 432.0f);
    EXPECT_FLOAT_EQ(centredBounds.bottom, 528.0f);
    EXPECT_EQ(vertices[0].color, (engine::Rgba8{255, 128, 0, 128}));

    const Bounds cornerBounds = BoundsOf(vertices, 1); // 0.5 x 1 unit above and right of (1, 0)
    EXPECT_FLOAT_EQ(cornerBounds.left, 366.0f);
    EXPECT_FLOAT_EQ(cornerBounds.right, 414.0f);
    EXPECT_FLOAT_EQ(cornerBounds.top, 384.0f);
    EXPECT_FLOAT_EQ(cornerBounds.bottom, 480.0f);
    // Flipped: the left edge samples the right of the region (u 0.5).
    for (size_t i = 6; i < 12; ++i) {
        const bool leftEdge = vertices[i].position.x == 366.0f;
        EXPECT_FLOAT_EQ(vertices[i].uv.x, leftEdge ? 0.5f : 0.0f);
    }

    // Moving the camera moves everything the other way.
    scene.camera->GetTransform().SetPosition({1.0f, 0.0f, -10.0f});
    scene.headless.StepFrame();
    EXPECT_FLOAT_EQ(BoundsOf(scene.backend.batches[0].vertices, 0).left, 222.0f);
}

TEST(Renderer, HiddenSpritesAreNotDrawn) {
    Scene scene;
    const auto sprite = engine::Sprite::Create(Picture(2), 2.0f);
    SpriteRenderer* shown = Sprite("Shown", sprite, 0);
    Sprite("Inactive", sprite, 0)->GetSceneObject()->SetActive(false);
    Sprite("Disabled", sprite, 0)->SetEnabled(false);
    Sprite("NoSprite", nullptr, 0);
    Sprite("Clear", sprite, 0)->color.a = 0.0f;
    Sprite("OffScreen", sprite, 0, {20.0f, 0.0f});
    SceneObject::CreateTemplate("Template")->AddComponent<SpriteRenderer>(sprite, 0);
    scene.headless.StepFrame();
    EXPECT_EQ(scene.backend.QuadCount(), 1u);
    shown->GetSceneObject()->Destroy();
    scene.headless.StepFrame();
    scene.headless.StepFrame();
    EXPECT_EQ(scene.backend.QuadCount(), 0u);
}

TEST(Renderer, TheCanvasDrawsAfterTheWorldInHierarchyOrderWithGroupAlphaFillAndText) {
    Scene scene;
    Sprite("World", engine::Sprite::Create(Picture(8)), 100);
    auto* canvas =
        SceneObject::Create("Canvas")->AddComponent<engine::Canvas>(); // 1080 x 1920 on 540 x 960: scale 0.5
    SceneObject* panel = SceneObject::Create("Panel", canvas->GetSceneObject());
    panel->AddComponent<engine::RectTransform>()->StretchToParent();
    panel->AddComponent<engine::UIImage>(engine::Sprite::Create(Picture(16)));
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;

    SceneObject* bar = SceneObject::Create("Bar", panel);
    auto* barLayout = bar->AddComponent<engine::RectTransform>();
    barLayout->sizeDelta = {800.0f, 40.0f}; // 400 x 20 px, centred: x 70 .. 470
    auto* fill = bar->AddComponent<engine::UIImage>(engine::Sprite::Create(Picture(16)));
    fill->type = engine::ImageType::Filled;
    fill->SetFillAmount(0.25f);

    SceneObject* score = SceneObject::Create("Score", panel);
    auto* scoreLayout = score->AddComponent<engine::RectTransform>();
    scoreLayout->anchorMin = scoreLayout->anchorMax = {0.5f, 1.0f};
    scoreLayout->pivot = {0.5f, 1.0f};
    scoreLayout->sizeDelta = {600.0f, 100.0f};
    auto* label = score->AddComponent<engine::Text>("1234", 40);
    label->color = {1.0f, 1.0f, 1.0f, 1.0f};
    score->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;

    SceneObject* badge = SceneObject::Create("Badge", panel);
    badge->AddComponent<engine::UIImage>(engine::Sprite::Create(Picture(16)));
    scene.headless.StepFrame();

    // World first; the panel and the bar share a texture image only by size, not by object, so
    // each image is its own batch; the text splits the batches around it.
    EXPECT_EQ(scene.backend.sequence.size(), 5u);
    EXPECT_EQ(scene.backend.sequence[3], "text:1234");
    const auto batches = Batches(scene.backend);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].first, 8);

    const std::vector<engine::Vertex>& panelQuad = scene.backend.batches[1].vertices;
    EXPECT_EQ(panelQuad[0].color.a, 128); // group alpha 0.5
    const Bounds whole = BoundsOf(panelQuad, 0);
    EXPECT_FLOAT_EQ(whole.right - whole.left, 540.0f);
    EXPECT_FLOAT_EQ(whole.bottom - whole.top, 960.0f);

    const std::vector<engine::Vertex>& barQuad = scene.backend.batches[2].vertices;
    const Bounds filled = BoundsOf(barQuad, 0);
    EXPECT_FLOAT_EQ(filled.left, 70.0f);
    EXPECT_FLOAT_EQ(filled.right, 170.0f); // a quarter of 400 px
    EXPECT_FLOAT_EQ(filled.top, 470.0f);
    EXPECT_FLOAT_EQ(filled.bottom, 490.0f);
    const float maxU = std::max_element(barQuad.begin(), barQuad.end(), [](const auto& l, const auto& r) {
                           return l.uv.x < r.uv.x;
                       })->uv.x;
    EXPECT_FLOAT_EQ(maxU, 0.25f);

    const RecordedText& text = scene.backend.texts.at(0);
    EXPECT_EQ(text.request.pixelSize, 20);                             // 40 units at scale 0.5
    EXPECT_EQ(text.request.color.a, 64);                               // 0.5 x 0.5
    EXPECT_EQ(text.request.box, (engine::PixelRect{120, 0, 300, 50})); // top centre, 300 x 50 px
    EXPECT_EQ(text.request.horizontal, engine::HorizontalAlignment::Center);

    // A scaled-down label draws smaller; at scale 0 it is not drawn at all.
    score->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    scene.headless.StepFrame();
    EXPECT_EQ(scene.backend.texts.at(0).request.pixelSize, 10);
    score->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    scene.headless.StepFrame();
    EXPECT_TRUE(scene.backend.texts.empty());
}

TEST(Renderer, ANewBackEndGetsItsTexturesRegisteredAgain) {
    Scene scene;
    Sprite("Block", engine::Sprite::Create(Picture(2)), 0);
    scene.headless.StepFrame();
    RecordingRenderBackend other;
    scene.headless.GetEngine().GetPresentation().GetGraphics().SetRenderBackend(&other);
    scene.headless.StepFrame();
    EXPECT_EQ(other.registerCalls, 1);
    ASSERT_EQ(other.batches.size(), 1u);
    EXPECT_EQ(other.TextureSize(other.batches[0].texture).width, 2);
}

// The static layer: sprite renderers marked isStatic that draw first go once into the back end's
// cached layer, which every later frame copies; it is drawn again only when what it shows would
// differ.
namespace {
struct LayeredScene {
    HeadlessEngine headless;
    RecordingRenderBackend backend{{540, 960}, true};
    SpriteRenderer* backdrop = nullptr;
    SpriteRenderer* board = nullptr;
    SpriteRenderer* block = nullptr;
    engine::SpritePtr other = engine::Sprite::Create(Picture(8));

    LayeredScene() {
        headless.GetEngine().GetPresentation().GetGraphics().SetRenderBackend(&backend);
        auto* camera = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        backdrop = Sprite("Backdrop", engine::Sprite::Create(Picture(16)), -100);
        backdrop->isStatic = true;
        board = Sprite("Board", engine::Sprite::Create(Picture(4)), 0);
        board->isStatic = true;
        block = Sprite("Block", engine::Sprite::Create(Picture(2)), 10, {1.0f, 1.0f});
    }
};
} // namespace

TEST(RendererStaticLayer, IsDrawnOnceAndCopiedUnderTheMovingSprites) {
    LayeredScene scene;
    scene.headless.StepFrame();
    EXPECT_EQ(scene.backend.layerBuilds, 1);
    EXPECT_EQ(Batches(scene.backend).size(), 1u); // only the block draws with the frame
    ASSERT_EQ(scene.backend.layerBatches.size(), 2u);
    EXPECT_EQ(scene.backend.TextureSize(scene.backend.layerBatches[0].texture).width, 16);
    EXPECT_EQ(scene.backend.TextureSize(scene.backend.layerBatches[1].texture).width, 4);
    EXPECT_EQ(scene.backend.sequence.front(), "layer");

    for (int frame = 0; frame < 5; ++frame) {
        scene.block->GetTransform().SetPosition({0.1f * static_cast<float>(frame), 0.0f, 0.0f});
        scene.block->color.a = 0.5f;
        scene.headless.StepFrame();
    }
    EXPECT_EQ(scene.backend.layerBuilds, 1);
    EXPECT_EQ(scene.backend.sequence.front(), "layer");
    EXPECT_EQ(Batches(scene.backend), (std::vector<std::pair<int32_t, size_t>>{{2, 1}}));
    // Counted with the frame's sprites although they came from the layer.
    EXPECT_EQ(scene.headless.GetEngine().GetPresentation().GetGraphics().GetRenderer().LastFrame().sprites,
              3);
}

TEST(RendererStaticLayer, IsDrawnAgainWhenWhatItShowsWouldDiffer) {
    struct Case {
        const char* change;
        std::function<void(LayeredScene&)> apply;
        bool redrawn;
    };
    const std::vector<Case> cases = {
        {"output size",
         [](LayeredScene& s) {
             s.backend.SetOutputSize({600, 960});
         },
         true},
        {"static quad moved",
         [](LayeredScene& s) {
             s.board->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
         },
         true},
        {"static quad tinted", [](LayeredScene& s) { s.backdrop->color.g = 0.5f; }, true},
        {"static quad's sprite", [](LayeredScene& s) { s.board->sprite = s.other; }, true},
        {"static quad flipped", [](LayeredScene& s) { s.board->flipX = true; }, true},
        {"clear colour",
         [](LayeredScene& /*scene*/) {
             engine::Camera::main()->backgroundColor = {1, 0, 0, 1};
         },
         true},
        {"layer lost by the device", [](LayeredScene& s) { s.backend.LoseLayer(); }, true},
        {"moving sprite moved",
         [](LayeredScene& s) {
             s.block->GetTransform().SetPosition({-1.0f, 2.0f, 0.0f});
         },
         false},
        {"moving sprite's sprite", [](LayeredScene& s) { s.block->sprite = s.other; }, false},
        {"static quad set to where it was",
         [](LayeredScene& s) {
             s.board->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        LayeredScene scene;
        scene.headless.StepFrames(2);
        ASSERT_EQ(scene.backend.layerBuilds, 1);
        c.apply(scene);
        scene.headless.StepFrame();
        EXPECT_EQ(scene.backend.layerBuilds, c.redrawn ? 2 : 1);
        EXPECT_EQ(scene.backend.sequence.front(), "layer"); // copied either way
        EXPECT_EQ(scene.backend.batches.size(), 1u);        // the static quads never draw twice
        scene.headless.StepFrames(2);
        EXPECT_EQ(scene.backend.layerBuilds, c.redrawn ? 2 : 1); // and then it holds again
    }
}

TEST(RendererStaticLayer, AStaticSpriteAfterAMovingOneAndABackEndWithoutLayersDrawWithTheFrame) {
    {
        // Only the static renderers that draw first can sit under the rest.
        LayeredScene scene;
        scene.board->sortingOrder = 20;
        scene.headless.StepFrame();
        EXPECT_EQ(scene.backend.layerBuilds, 1);
        EXPECT_EQ(scene.backend.layerBatches.size(), 1u); // the backdrop alone
        EXPECT_EQ(Batches(scene.backend), (std::vector<std::pair<int32_t, size_t>>{{2, 1}, {4, 1}}));
    }
    Scene plain; // its back end keeps no layer
    auto* backdrop = Sprite("Backdrop", engine::Sprite::Create(Picture(16)), -100);
    backdrop->isStatic = true;
    Sprite("Block", engine::Sprite::Create(Picture(2)), 10);
    for (int frame = 0; frame < 3; ++frame) {
        plain.headless.StepFrame();
        EXPECT_EQ(Batches(plain.backend), (std::vector<std::pair<int32_t, size_t>>{{16, 1}, {2, 1}}));
    }
}

// On a back end whose output keeps the last frame, a frame that would draw exactly what the last
// one drew is not drawn; any change of what it draws, or another output size, draws it. The
// first frame, and the one after a frame drawn by another, are drawn without being written
// down, so the frame after them is drawn too. A back end that keeps nothing is drawn every frame.
TEST(RendererRepeatedFrame, AnUnchangedFrameOnAKeptOutputIsNotDrawnAgain) {
    Scene scene;
    scene.backend.keepsOutput = true;
    const engine::Renderer& renderer =
        scene.headless.GetEngine().GetPresentation().GetGraphics().GetRenderer();
    SpriteRenderer* tile = Sprite("Tile", engine::Sprite::Create(Picture(8)), 1);
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    SceneObject* score = SceneObject::Create("Score", canvas->GetSceneObject());
    score->AddComponent<engine::RectTransform>()->sizeDelta = {600.0f, 100.0f};
    auto* label = score->AddComponent<engine::Text>("1234", 40);

    scene.headless.StepFrame();
    EXPECT_EQ(scene.backend.frames, 1);
    EXPECT_FALSE(renderer.LastFrameRepeated());
    scene.headless.StepFrames(4);
    EXPECT_EQ(scene.backend.frames, 2);
    EXPECT_TRUE(renderer.LastFrameRepeated());
    EXPECT_EQ(scene.backend.QuadCount(), 1u); // the output still holds the frame drawn
    EXPECT_EQ(scene.backend.texts.size(), 1u);

    struct Change {
        const char* what;
        std::function<void()> make;
        int drawnAfter; // frames drawn after the changed one before one is repeated
    };
    const std::vector<Change> changes{
        {"a tint", [&] { tile->color.g = 0.5f; }, 0},
        {"a place",
         [&] {
             tile->GetTransform().SetPosition({0.25f, 0.0f, 0.0f});
         },
         0},
        {"a text", [&] { label->text = "1235"; }, 0},
        {"a sprite shown", [&] { Sprite("Second", engine::Sprite::Create(Picture(4)), 2); }, 0},
        {"the output size",
         [&] {
             scene.backend.SetOutputSize({600, 960});
         },
         0},
        {"a frame drawn by another",
         [&] {
             scene.backend.BeginFrame({0.0f, 0.0f, 0.0f, 1.0f});
             scene.backend.EndFrame();
         },
         1},
    };
    for (const Change& change : changes) {
        change.make();
        const int before = scene.backend.frames;
        scene.headless.StepFrame();
        EXPECT_FALSE(renderer.LastFrameRepeated()) << change.what;
        EXPECT_EQ(scene.backend.frames, before + 1) << change.what;
        scene.headless.StepFrames(1 + change.drawnAfter);
        EXPECT_TRUE(renderer.LastFrameRepeated()) << change.what;
        EXPECT_EQ(scene.backend.frames, before + 1 + change.drawnAfter) << change.what;
    }

    scene.backend.keepsOutput = false;
    const int before = scene.backend.frames;
    scene.headless.StepFrames(3);
    EXPECT_EQ(scene.backend.frames, before + 3);
    EXPECT_FALSE(renderer.LastFrameRepeated());
}
