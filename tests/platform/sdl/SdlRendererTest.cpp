// The SDL drawing back end drawn offscreen and read back: colours, tint, blending, clipping,
// text placement and its cache, a label shrinking a long number into its box, texture upload
// after a device reset, textures in the output's channel order, the cached layer in place of
// the clear, a label's caret, and colour emoji beside tinted text.
#include "platform/sdl/SdlPlatform.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Presentation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using engine::PixelRect;
using engine::Rgba8;
using engine::Vertex;
using platform::SdlPlatform;

namespace {

constexpr engine::Color Black{0.0f, 0.0f, 0.0f, 1.0f};

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SdlOptions options;
        options.headless = true;
        options.windowSize = {200, 100};
        SdlPlatform::StartResult started = SdlPlatform::Create(options);
        ASSERT_TRUE(started.platform) << started.error;
        _platform = std::move(started.platform);
    }

    [[nodiscard]] platform::SdlRenderer& Renderer() { return _platform->Drawing(); }

    static std::vector<Vertex> Quad(PixelRect rect, Rgba8 colour) {
        const Vertex a{{rect.x, rect.y}, colour, {0, 0}};
        const Vertex b{{rect.x + rect.width, rect.y}, colour, {1, 0}};
        const Vertex c{{rect.x + rect.width, rect.y + rect.height}, colour, {1, 1}};
        const Vertex d{{rect.x, rect.y + rect.height}, colour, {0, 1}};
        return {a, b, c, a, c, d};
    }

    std::unique_ptr<SdlPlatform> _platform;
};

void ExpectNear(Rgba8 actual, Rgba8 expected, int tolerance, const char* where) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << where;
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << where;
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << where;
}

// The bounding box of pixels brighter than the background: where text ink landed.
struct Ink {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    [[nodiscard]] bool Any() const { return right >= 0; }
};

Ink FindInk(const engine::Image& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba8 p = image.At(x, y);
            if (p.r + p.g + p.b > 60) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

} // namespace

TEST_F(SdlRendererTest, OutputIsTheRequestedSizeAndClearsToTheColour) {
    EXPECT_EQ(Renderer().OutputSize(), (engine::PixelSize{200, 100}));
    Renderer().BeginFrame({0.0f, 0.5f, 1.0f, 1.0f});
    Renderer().EndFrame();
    const engine::Image frame = Renderer().ReadPixels();
    ASSERT_EQ(frame.width, 200);
    ASSERT_EQ(frame.height, 100);
    ExpectNear(frame.At(0, 0), {0, 128, 255, 255}, 1, "corner");
    ExpectNear(frame.At(199, 99), {0, 128, 255, 255}, 1, "opposite corner");
}

TEST_F(SdlRendererTest, TexturedQuadsAreTintedBlendedAndLandWhereAsked) {
    // A 2 x 2 texture: red, green / blue, white. Scaled up, each quarter's centre shows its texel.
    auto image = std::make_shared<engine::Image>(2, 2);
    image->At(0, 0) = {255, 0, 0, 255};
    image->At(1, 0) = {0, 255, 0, 255};
    image->At(0, 1) = {0, 0, 255, 255};
    image->At(1, 1) = {255, 255, 255, 255};
    const engine::TextureId texture = Renderer().RegisterTexture(image);
    ASSERT_NE(texture, engine::NoTexture);
    EXPECT_EQ(Renderer().RegisterTexture(image), texture);
    EXPECT_EQ(Renderer().TextureUploads(), 1);

    Renderer().BeginFrame(Black);
    Renderer().DrawTriangles(texture, Quad({0, 0, 100, 100}, {255, 255, 255, 255}));
    // Tinted half orange and half transparent over black: white texel becomes dim orange.
    Renderer().DrawTriangles(texture, Quad({100, 0, 100, 100}, {255, 128, 0, 128}));
    Renderer().EndFrame();
    const engine::Image frame = Renderer().ReadPixels();

    struct Case {
        int x;
        int y;
        Rgba8 expected;
        const char* where;
    };
    const Case cases[] = {
        {25, 25, {255, 0, 0, 255}, "red texel"},
        {75, 25, {0, 255, 0, 255}, "green texel"},
        {25, 75, {0, 0, 255, 255}, "blue texel"},
        {75, 75, {255, 255, 255, 255}, "white texel"},
        {175, 75, {128, 64, 0, 255}, "tinted and blended"},
        {125, 25, {128, 0, 0, 255}, "red tinted orange, half"},
    };
    for (const Case& c : cases) {
        ExpectNear(frame.At(c.x, c.y), c.expected, 4, c.where);
    }
}

TEST_F(SdlRendererTest, IndexedAndPlainBatchesDrawTheSameAndBadTexturesDrawNothing) {
    const std::vector<Vertex> corners = {{{10, 10}, {0, 255, 0, 255}, {}},
                                         {{90, 10}, {0, 255, 0, 255}, {}},
                                         {{90, 90}, {0, 255, 0, 255}, {}},
                                         {{10, 90}, {0, 255, 0, 255}, {}}};
    const std::vector<int32_t> indices = {0, 1, 2, 0, 2, 3};
    Renderer().BeginFrame(Black);
    Renderer().DrawTriangles(engine::NoTexture, corners, indices);
    Renderer().DrawTriangles(engine::NoTexture, Quad({110, 10, 80, 80}, {0, 255, 0, 255}));
    Renderer().DrawTriangles(12345, Quad({0, 0, 200, 100}, {255, 0, 0, 255})); // never registered
    Renderer().EndFrame();
    const engine::Image frame = Renderer().ReadPixels();
    ExpectNear(frame.At(50, 50), {0, 255, 0, 255}, 1, "indexed");
    ExpectNear(frame.At(150, 50), {0, 255, 0, 255}, 1, "plain");
    ExpectNear(frame.At(100, 50), {0, 0, 0, 255}, 1, "between the two");
    ExpectNear(frame.At(5, 5), {0, 0, 0, 255}, 1, "outside both");
}

TEST_F(SdlRendererTest, ClipLimitsDrawingAndAnEmptyClipDrawsNothing) {
    struct Case {
        std::optional<PixelRect> clip;
        int insideX;  // a pixel that must be drawn (-1: none)
        int outsideX; // a pixel that must stay clear (-1: none)
    };
    const Case cases[] = {
        {PixelRect{0, 0, 100, 100}, 50, 150},
        {PixelRect{120, 0, 30.5f, 100}, 150, 110},
        {PixelRect{50, 0, 0, 100}, -1, 50}, // empty: SDL alone would read it as "no clip"
        {std::nullopt, 150, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insideX * 1000 + c.outsideX);
        Renderer().BeginFrame(Black);
        Renderer().SetClip(c.clip);
        Renderer().DrawTriangles(engine::NoTexture, Quad({0, 0, 200, 100}, {255, 255, 255, 255}));
        Renderer().EndFrame();
        const engine::Image frame = Renderer().ReadPixels();
        if (c.insideX >= 0) {
            ExpectNear(frame.At(c.insideX, 50), {255, 255, 255, 255}, 1, "inside");
        }
        if (c.outsideX >= 0) {
            ExpectNear(frame.At(c.outsideX, 50), {0, 0, 0, 255}, 1, "outside");
        }
    }
    // The next frame starts unclipped.
    Renderer().BeginFrame(Black);
    Renderer().DrawTriangles(engine::NoTexture, Quad({0, 0, 200, 100}, {255, 255, 255, 255}));
    Renderer().EndFrame();
    ExpectNear(Renderer().ReadPixels().At(150, 50), {255, 255, 255, 255}, 1, "after BeginFrame");
}

// Whatever order the output keeps its channels in, textures are kept in the same order (so SDL's
// software blitters need not swap them) and an unscaled quad shows every texel as it was made:
// opaque ones exactly, a half-transparent one blended. The image is wide enough to be converted in
// several strips.
TEST_F(SdlRendererTest, TexturesTakeTheOutputsChannelOrderAndShowEveryTexelUnchanged) {
    constexpr int Width = 2048;
    constexpr int Height = 70;
    auto image = std::make_shared<engine::Image>(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            image->At(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8 | y << 3),
                               static_cast<uint8_t>(y * 3 + x % 7), 255};
        }
    }
    image->At(5, 66) = {200, 100, 50, 128}; // in the last strip
    const Rgba8 clear{20, 40, 60, 255};
    const Rgba8 blended{110, 70, 55, 255}; // (200, 100, 50) at half over the clear

    for (const Uint32 output : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB888,
                                SDL_PIXELFORMAT_BGRA8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(output));
        const platform::SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, output));
        ASSERT_TRUE(surface);
        const platform::RendererHandle sdl(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_TRUE(sdl);
        platform::SdlRenderer renderer(sdl.get(), "", output);
        int bits = 0;
        Uint32 masks[2][4] = {};
        ASSERT_TRUE(SDL_PixelFormatEnumToMasks(output, &bits, &masks[0][0], &masks[0][1], &masks[0][2],
                                               &masks[0][3]));
        ASSERT_TRUE(SDL_PixelFormatEnumToMasks(renderer.TextureFormat(), &bits, &masks[1][0], &masks[1][1],
                                               &masks[1][2], &masks[1][3]));
        EXPECT_EQ(masks[0][0], masks[1][0]);
        EXPECT_EQ(masks[0][1], masks[1][1]);
        EXPECT_EQ(masks[0][2], masks[1][2]);
        EXPECT_NE(masks[1][3], 0u) << "textures keep their alpha";

        const engine::TextureId texture = renderer.RegisterTexture(image);
        ASSERT_NE(texture, engine::NoTexture);
        renderer.BeginFrame({clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f});
        // Half a pixel off and a pixel short: put on whole pixels at the texture's own size.
        const std::vector<Vertex> triangles = Quad({0.4f, -0.3f, Width - 1.0f, Height}, {255, 255, 255, 255});
        const std::vector<Vertex> corners = {triangles[0], triangles[1], triangles[2], triangles[5]};
        renderer.DrawTriangles(texture, corners, std::vector<int32_t>{0, 1, 2, 0, 2, 3});
        renderer.EndFrame();
        const engine::Image frame = renderer.ReadPixels();
        int wrong = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Rgba8 expected = x == 5 && y == 66 ? blended : image->At(x, y);
                const Rgba8 actual = frame.At(x, y);
                const bool exact = expected.a == 255 && !(x == 5 && y == 66);
                const int tolerance = exact ? 0 : 1;
                if (std::abs(actual.r - expected.r) > tolerance ||
                    std::abs(actual.g - expected.g) > tolerance ||
                    std::abs(actual.b - expected.b) > tolerance) {
                    if (wrong++ < 5) {
                        ADD_FAILURE() << x << "," << y << ": " << int(actual.r) << " " << int(actual.g) << " "
                                      << int(actual.b) << " want " << int(expected.r) << " "
                                      << int(expected.g) << " " << int(expected.b);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The cached layer, copied over the whole output, stands for the frame's clear: where it covers
// the output the layer shows, where a clip keeps it out the clear shows, and a frame without it
// is cleared as always.
TEST_F(SdlRendererTest, TheLayerReplacesTheClearOnlyWhereItIsCopied) {
    auto white = std::make_shared<engine::Image>(4, 4, Rgba8{255, 255, 255, 255});
    const engine::TextureId texture = Renderer().RegisterTexture(white);
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};

    Renderer().BeginFrame(red);
    ASSERT_TRUE(Renderer().BeginLayer(blue));
    Renderer().DrawTriangles(texture, Quad({0, 0, 50, 100}, {255, 255, 255, 255}));
    Renderer().EndLayer();
    struct Case {
        const char* label;
        bool layer;
        std::optional<PixelRect> clip; // set before the layer is copied
        Rgba8 at25;                    // in the layer's white quad
        Rgba8 at150;                   // on the layer's own clear
        Rgba8 at190;                   // past the clip, if any
    };
    const Case cases[] = {
        {"layer over the whole output",
         true,
         std::nullopt,
         {255, 255, 255, 255},
         {0, 0, 255, 255},
         {0, 0, 255, 255}},
        {"layer inside a clip",
         true,
         PixelRect{0, 0, 160, 100},
         {255, 255, 255, 255},
         {0, 0, 255, 255},
         {0, 255, 0, 255}},
        {"no layer", false, std::nullopt, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}},
    };
    bool first = true; // the first frame drew the layer, cleared to red
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!first) {
            Renderer().BeginFrame(green);
        }
        Renderer().SetClip(c.clip);
        if (c.layer) {
            EXPECT_TRUE(Renderer().DrawLayer());
        }
        Renderer().SetClip(std::nullopt);
        // Drawn after the layer, on top of it.
        Renderer().DrawTriangles(engine::NoTexture, Quad({90, 0, 20, 100}, {0, 0, 0, 255}));
        Renderer().EndFrame();
        const engine::Image frame = Renderer().ReadPixels();
        ExpectNear(frame.At(25, 50), c.at25, 1, "quad in the layer");
        ExpectNear(frame.At(150, 50), c.at150, 1, "layer's clear");
        ExpectNear(frame.At(190, 50), c.at190, 1, "past the clip");
        ExpectNear(frame.At(100, 50), {0, 0, 0, 255}, 1, "drawn after the layer");
        first = false;
    }
}

// A quad shown scaled or tinted the same way frame after frame is drawn, from its third frame on,
// from a copy made at its shown size and tint: smoothly scaled even where the renderer samples
// nearest, the tint the same as before, and in its place among the batch's quads. Copies left
// unused go.
TEST_F(SdlRendererTest, AQuadShownAlikeFramesRunningIsDrawnFromASmoothCopyInItsPlace) {
    // Black left column, white right column.
    auto image = std::make_shared<engine::Image>(2, 2, Rgba8{0, 0, 0, 255});
    image->At(1, 0) = {255, 255, 255, 255};
    image->At(1, 1) = {255, 255, 255, 255};
    const engine::TextureId texture = Renderer().RegisterTexture(image);
    const auto corners = [](PixelRect rect, Rgba8 tint) {
        return std::array<Vertex, 4>{Vertex{{rect.x, rect.y}, tint, {0, 0}},
                                     Vertex{{rect.x + rect.width, rect.y}, tint, {1, 0}},
                                     Vertex{{rect.x + rect.width, rect.y + rect.height}, tint, {1, 1}},
                                     Vertex{{rect.x, rect.y + rect.height}, tint, {0, 1}}};
    };
    // One batch: scaled, then plain on top of it, then tinted on top of both.
    std::vector<Vertex> batch;
    std::vector<int32_t> indices;
    for (const auto& quad :
         {corners({0, 0, 100, 100}, {255, 255, 255, 255}), corners({49, 49, 2, 2}, {255, 255, 255, 255}),
          corners({60, 0, 40, 40}, {255, 0, 0, 128})}) {
        for (const int32_t offset : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<int32_t>(batch.size()) + offset);
        }
        batch.insert(batch.end(), quad.begin(), quad.end());
    }
    const auto drawFrame = [&] {
        Renderer().BeginFrame(Black);
        Renderer().DrawTriangles(texture, batch, indices);
        Renderer().EndFrame();
        return Renderer().ReadPixels();
    };

    std::vector<engine::Image> frames;
    for (int32_t frame = 1; frame <= platform::SdlRenderer::ShownCopyFrames; ++frame) {
        frames.push_back(drawFrame());
        EXPECT_EQ(Renderer().ShownCopyCount(), frame < platform::SdlRenderer::ShownCopyFrames ? 0u : 2u)
            << "frame " << frame;
    }
    const engine::Image& geometry = frames.front();
    const engine::Image& copied = frames.back();
    for (const engine::Image* frame : {&geometry, &copied}) {
        SCOPED_TRACE(frame == &copied ? "from the copies" : "as geometry");
        ExpectNear(frame->At(10, 80), {0, 0, 0, 255}, 2, "black side");
        ExpectNear(frame->At(90, 80), {255, 255, 255, 255}, 2, "white side");
        ExpectNear(frame->At(50, 50), {255, 255, 255, 255}, 2, "plain quad over the scaled one");
        ExpectNear(frame->At(49, 49), {0, 0, 0, 255}, 2, "plain quad's black texel");
        ExpectNear(frame->At(90, 20), {255, 127, 127, 255}, 2, "tinted quad over the white side");
    }
    // Nearest sampling jumps from black to white; the copy's smooth scaling passes through grey.
    const Rgba8 edge = copied.At(45, 80);
    EXPECT_GT(edge.r, 30);
    EXPECT_LT(edge.r, 225);
    EXPECT_TRUE(geometry.At(45, 80).r < 3 || geometry.At(45, 80).r > 252);

    // Shown at another size the copy is not used, and unused copies are dropped in time.
    batch[1].position.x = 101;
    batch[2].position.x = 101;
    (void)drawFrame();
    for (int64_t frame = 0;
         frame <= platform::SdlRenderer::TextUnusedFrames + platform::SdlRenderer::TextSweepInterval;
         ++frame) {
        Renderer().BeginFrame(Black);
        Renderer().EndFrame();
    }
    EXPECT_EQ(Renderer().ShownCopyCount(), 0u);
}

// A line drawn in one colour frames running is drawn from a copy in that colour, the same to a
// level or two; a line whose colour changes every frame keeps being tinted as drawn.
TEST_F(SdlRendererTest, ALineKeptInOneColourIsDrawnFromACopyInThatColour) {
    engine::TextRequest steady;
    steady.text = "Glow Tile";
    steady.pixelSize = 40;
    steady.box = {0, 0, 200, 50};
    steady.color = {255, 200, 40, 255};
    engine::TextRequest changing = steady;
    changing.text = "Cascade";
    changing.box = {0, 50, 200, 50};
    std::vector<engine::Image> frames;
    for (int32_t frame = 1; frame <= platform::SdlRenderer::ShownCopyFrames + 2; ++frame) {
        changing.color = {static_cast<uint8_t>(100 + frame * 20), 180, 255, 255};
        Renderer().BeginFrame(Black);
        Renderer().DrawText(steady);
        Renderer().DrawText(changing);
        Renderer().EndFrame();
        frames.push_back(Renderer().ReadPixels());
        EXPECT_EQ(Renderer().TintedTextCount(), frame < platform::SdlRenderer::ShownCopyFrames ? 0u : 1u)
            << "frame " << frame;
    }
    const engine::Image& first = frames.front();
    const engine::Image& last = frames.back();
    int inked = 0;
    int wrong = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Rgba8 a = first.At(x, y);
            const Rgba8 b = last.At(x, y);
            inked += a.r > 60 ? 1 : 0;
            wrong += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlRendererTest, TextIsMeasuredAndAlignedInsideItsBox) {
    const engine::Vector2 one = Renderer().MeasureText("Glow", 24);
    const engine::Vector2 longer = Renderer().MeasureText("Glow Tile", 24);
    const engine::Vector2 twoLines = Renderer().MeasureText("Glow\nTile Cascade", 24);
    const engine::Vector2 bigger = Renderer().MeasureText("Glow", 48);
    EXPECT_GT(one.x, 24.0f);
    EXPECT_GE(one.y, 24.0f);
    EXPECT_GT(longer.x, one.x);
    EXPECT_EQ(longer.y, one.y);
    EXPECT_EQ(twoLines.y, 2.0f * one.y);
    EXPECT_GT(twoLines.x, one.x);
    EXPECT_GT(bigger.x, 1.8f * one.x);
    EXPECT_EQ(Renderer().MeasureText("", 24), (engine::Vector2{}));

    struct Case {
        engine::HorizontalAlignment horizontal;
        engine::VerticalAlignment vertical;
        int expectedLeft; // where the ink's box should start, +-3 px for glyph bearings
        int expectedTop;
    };
    const PixelRect box{20, 10, 160, 80};
    const int width = static_cast<int>(one.x);
    const int height = static_cast<int>(one.y);
    const Case cases[] = {
        {engine::HorizontalAlignment::Left, engine::VerticalAlignment::Top, 20, 10},
        {engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle, 20 + (160 - width) / 2,
         10 + (80 - height) / 2},
        {engine::HorizontalAlignment::Right, engine::VerticalAlignment::Bottom, 180 - width, 90 - height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal));
        Renderer().BeginFrame(Black);
        Renderer().DrawText({.text = "Glow",
                             .pixelSize = 24,
                             .color = {0, 255, 0, 255},
                             .box = box,
                             .horizontal = c.horizontal,
                             .vertical = c.vertical,
                             .clip = std::nullopt});
        Renderer().EndFrame();
        const engine::Image frame = Renderer().ReadPixels();
        const Ink ink = FindInk(frame);
        ASSERT_TRUE(ink.Any());
        EXPECT_NEAR(ink.left, c.expectedLeft, 3);
        EXPECT_LE(ink.right, c.expectedLeft + width);
        EXPECT_GE(ink.top, c.expectedTop);
        EXPECT_LE(ink.bottom, c.expectedTop + height);
        // Drawn in its colour: the brightest ink pixel is pure green.
        int greenest = 0;
        for (const Rgba8& p : frame.pixels) {
            EXPECT_EQ(p.r, 0);
            greenest = std::max<int>(greenest, p.g);
        }
        EXPECT_GE(greenest, 250);
    }
}

TEST_F(SdlRendererTest, TextClipCutsTheTextAndRestoresTheOuterClip) {
    Renderer().BeginFrame(Black);
    Renderer().DrawText({.text = "Glow Tile Cascade",
                         .pixelSize = 30,
                         .color = {255, 255, 255, 255},
                         .box = {0, 0, 200, 100},
                         .horizontal = engine::HorizontalAlignment::Left,
                         .vertical = engine::VerticalAlignment::Middle,
                         .clip = PixelRect{0, 0, 60, 100}});
    // After the text, drawing is unclipped again.
    Renderer().DrawTriangles(engine::NoTexture, Quad({190, 0, 10, 10}, {255, 255, 255, 255}));
    Renderer().EndFrame();
    const engine::Image frame = Renderer().ReadPixels();
    int inkPastClip = 0;
    for (int y = 20; y < 100; ++y) {
        for (int x = 60; x < 200; ++x) {
            inkPastClip += frame.At(x, y).r > 30 ? 1 : 0;
        }
    }
    EXPECT_EQ(inkPastClip, 0);
    EXPECT_TRUE(FindInk(frame).Any());
    ExpectNear(frame.At(195, 5), {255, 255, 255, 255}, 1, "quad after the clipped text");
}

TEST_F(SdlRendererTest, TextCacheKeepsLinesInUseAndDropsUnusedOnes) {
    auto frame = [this](bool drawScore) {
        Renderer().BeginFrame(Black);
        Renderer().DrawText({.text = "Best", .pixelSize = 20, .box = {0, 0, 200, 50}});
        if (drawScore) {
            Renderer().DrawText({.text = "Score", .pixelSize = 20, .box = {0, 50, 200, 50}});
            Renderer().DrawText({.text = "Score", .pixelSize = 20, .box = {0, 50, 200, 50}});
            Renderer().DrawText({.text = "Score", .pixelSize = 32, .box = {0, 50, 200, 50}});
        }
        Renderer().EndFrame();
    };
    frame(true);
    EXPECT_EQ(Renderer().CachedTextCount(), 3u); // same text at two sizes is two lines
    for (int64_t i = 0;
         i < platform::SdlRenderer::TextUnusedFrames + 2 * platform::SdlRenderer::TextSweepInterval; ++i) {
        frame(false);
    }
    EXPECT_EQ(Renderer().CachedTextCount(), 1u); // only "Best" was still drawn
}

TEST_F(SdlRendererTest, ReloadUploadsEveryImageAgainAndDrawingGoesOn) {
    auto red = std::make_shared<engine::Image>(4, 4, Rgba8{255, 0, 0, 255});
    auto blue = std::make_shared<engine::Image>(4, 4, Rgba8{0, 0, 255, 255});
    const engine::TextureId redId = Renderer().RegisterTexture(red);
    const engine::TextureId blueId = Renderer().RegisterTexture(blue);
    Renderer().ReleaseTexture(blueId);
    (void)Renderer().MeasureText("Level", 20);
    EXPECT_EQ(Renderer().TextureUploads(), 2);

    Renderer().ReloadTextures();
    EXPECT_EQ(Renderer().TextureUploads(), 3); // the released one is not uploaded again
    EXPECT_EQ(Renderer().CachedTextCount(), 0u);

    Renderer().BeginFrame(Black);
    Renderer().DrawTriangles(redId, Quad({0, 0, 100, 100}, {255, 255, 255, 255}));
    Renderer().DrawTriangles(blueId, Quad({100, 0, 100, 100}, {255, 255, 255, 255}));
    Renderer().EndFrame();
    const engine::Image frame = Renderer().ReadPixels();
    ExpectNear(frame.At(50, 50), {255, 0, 0, 255}, 1, "reloaded texture");
    ExpectNear(frame.At(150, 50), {0, 0, 0, 255}, 1, "released texture");
}

TEST_F(SdlRendererTest, AnImageWithoutPixelsIsUploadedFromItsRemakeOnFirstUseAndAfterAReset) {
    struct Case {
        const char* label;
        bool painted;      // made through Image::paint (into the texture's memory) or Image::remake
        size_t madePixels; // what the remake gives: the whole image, or too few
        bool made;         // whether the paint succeeds
        bool registered;
    };
    const std::vector<Case> cases = {{"remade whole", false, 16, true, true},
                                     {"remade with too few pixels", false, 15, true, false},
                                     {"painted", true, 0, true, true},
                                     {"a paint that fails", true, 0, false, false}};
    // Red and blue apart, so a texture in another channel order shows whether it was reordered.
    static constexpr Rgba8 Orange{220, 120, 10, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto made = std::make_shared<int>(0);
        auto green = std::make_shared<engine::Image>();
        green->width = 4;
        green->height = 4;
        if (c.painted) {
            green->paint = [made, ok = c.made](std::span<Rgba8> target) {
                ++*made;
                EXPECT_EQ(target.size(), 16u);
                std::fill(target.begin(), target.end(), Orange);
                return ok;
            };
        } else {
            green->remake = [made, count = c.madePixels] {
                ++*made;
                return std::vector<Rgba8>(count, Orange);
            };
        }
        const int64_t uploads = Renderer().TextureUploads();
        const engine::TextureId id = Renderer().RegisterTexture(green);
        EXPECT_EQ(id != engine::NoTexture, c.registered);
        EXPECT_EQ(*made, 1);
        EXPECT_TRUE(green->pixels.empty());
        if (!c.registered) {
            continue;
        }
        EXPECT_EQ(Renderer().TextureSize(id), (engine::PixelSize{4, 4}));
        EXPECT_EQ(Renderer().RegisterTexture(green), id);
        EXPECT_EQ(*made, 1) << "uploaded once";
        Renderer().ReloadTextures();
        EXPECT_EQ(*made, 2) << "made again for the lost device";
        EXPECT_EQ(Renderer().TextureUploads(), uploads + 2);
        Renderer().BeginFrame(Black);
        Renderer().DrawTriangles(id, Quad({0, 0, 100, 100}, {255, 255, 255, 255}));
        Renderer().EndFrame();
        ExpectNear(Renderer().ReadPixels().At(50, 50), Orange, 1, "remade texture");
        Renderer().ReleaseTexture(id); // the next case counts its own uploads
    }
}

// A score label that shrinks its text to fit draws a long number inside its rectangle, where
// the same label left to overflow spills past it.
TEST_F(SdlRendererTest, AShrinkingLabelKeepsALongNumberInsideItsBox) {
    engine::Engine engine;
    engine.GetPresentation().AttachPlatform(_platform.get());
    auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::SceneObject* score = engine::SceneObject::Create("Score", canvas->GetSceneObject());
    auto* layout = score->AddComponent<engine::RectTransform>();
    layout->sizeDelta = {300, 250};
    auto* label = score->AddComponent<engine::Text>("98765432109876", 200);
    label->color = {0.0f, 1.0f, 0.0f, 1.0f};

    for (const engine::TextOverflow overflow :
         {engine::TextOverflow::Shrink, engine::TextOverflow::Overflow}) {
        SCOPED_TRACE(static_cast<int>(overflow));
        label->overflow = overflow;
        engine.Step();
        const engine::Image frame = Renderer().ReadPixels();
        const Ink ink = FindInk(frame);
        ASSERT_TRUE(ink.Any());
        const float scale = canvas->GetScaleFactor();
        const float left = 100.0f - 150.0f * scale;
        const float right = 100.0f + 150.0f * scale;
        if (overflow == engine::TextOverflow::Shrink) {
            EXPECT_GE(ink.left, static_cast<int>(left));
            EXPECT_LE(ink.right, static_cast<int>(right) + 1);
            EXPECT_GT(ink.right - ink.left, static_cast<int>(0.6f * (right - left))); // as large as fits
        } else {
            EXPECT_LT(ink.left, static_cast<int>(left));
            EXPECT_GT(ink.right, static_cast<int>(right));
        }
    }
    engine.GetPresentation().AttachPlatform(nullptr);
}

TEST_F(SdlRendererTest, ALabelsCaretIsABarAfterItsTextOrAtTheStartOfNone) {
    engine::Engine engine;
    engine.GetPresentation().AttachPlatform(_platform.get());
    auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::SceneObject* field = engine::SceneObject::Create("Field", canvas->GetSceneObject());
    field->AddComponent<engine::RectTransform>()->sizeDelta = {600, 300};
    auto* label = field->AddComponent<engine::Text>("", 120);
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->color = {0.0f, 1.0f, 0.0f, 1.0f};
    const auto inkOf = [&](const std::string& text, bool caret) {
        label->text = text;
        label->caret = caret;
        engine.Step();
        return FindInk(Renderer().ReadPixels());
    };
    const float scale = canvas->GetScaleFactor();
    const float left = 100.0f - 300.0f * scale;

    EXPECT_FALSE(inkOf("", false).Any());
    const Ink bar = inkOf("", true);
    ASSERT_TRUE(bar.Any());
    EXPECT_LE(std::abs(bar.left - static_cast<int>(left)), 2);
    EXPECT_LE(bar.right - bar.left, 4) << "a thin bar";
    EXPECT_GT(bar.bottom - bar.top, 10) << "about a line high";

    const Ink text = inkOf("Hi", false);
    const Ink withCaret = inkOf("Hi", true);
    ASSERT_TRUE(text.Any());
    EXPECT_EQ(withCaret.left, text.left);
    EXPECT_GT(withCaret.right, text.right) << "the caret follows the text";
    EXPECT_LE(withCaret.right - text.right, 8);
    engine.GetPresentation().AttachPlatform(nullptr);
}

TEST_F(SdlRendererTest, EmojiKeepTheirOwnColoursBesideTintedLetters) {
    // Green letters and a yellow face: the letters take the tint, the emoji does not, and both
    // fade with the tint's alpha.
    const auto draw = [&](uint8_t alpha) {
        Renderer().BeginFrame(Black);
        Renderer().DrawText({.text = "Zo 😀",
                             .pixelSize = 40,
                             .color = {0, 255, 0, alpha},
                             .box = {0, 0, 200, 100},
                             .horizontal = engine::HorizontalAlignment::Left,
                             .vertical = engine::VerticalAlignment::Middle,
                             .clip = std::nullopt});
        Renderer().EndFrame();
        return Renderer().ReadPixels();
    };
    const engine::Image opaque = draw(255);
    int reddest = 0;
    int greenOnly = 0;
    for (const Rgba8& p : opaque.pixels) {
        reddest = std::max<int>(reddest, p.r);
        greenOnly += p.r == 0 && p.b == 0 && p.g > 200 ? 1 : 0;
    }
    EXPECT_GT(reddest, 200) << "the emoji's yellow is not tinted green";
    EXPECT_GT(greenOnly, 20) << "the letters are";
    int reddestFaded = 0;
    for (const Rgba8& p : draw(64).pixels) {
        reddestFaded = std::max<int>(reddestFaded, p.r);
    }
    EXPECT_LT(reddestFaded, reddest / 2);
    EXPECT_GT(reddestFaded, 0);
}
