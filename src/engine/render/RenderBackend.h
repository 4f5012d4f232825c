// The drawing back end the presentation layer talks to: textures, batches of textured triangles,
// text, clipping, and frame read-back. Positions are in output pixels, origin top left, y down.
#pragma once

#include "engine/base/Vector.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// A texture registered with the back end. NoTexture draws plain vertex colours.
using TextureId = uint32_t;
inline constexpr TextureId NoTexture = 0;

// One corner of a triangle: where it lands on screen, its tint (straight alpha) and where it
// samples the texture (0..1 across the image, v down).
struct Vertex {
    Vector2 position{};
    Rgba8 color{255, 255, 255, 255};
    Vector2 uv{};
};

// A size in whole pixels.
struct PixelSize {
    int32_t width = 0;
    int32_t height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// An axis-aligned rectangle in output pixels; used for text boxes and clip rectangles.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    constexpr bool operator==(const PixelRect&) const = default;
};

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// One text draw: a UTF-8 string (lines split at '\n') laid out inside a box.
struct TextRequest {
    std::string_view text{};
    int32_t pixelSize = 24; // font size in output pixels
    Rgba8 color{255, 255, 255, 255};
    PixelRect box{};
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    std::optional<PixelRect> clip{}; // drawn only inside this (and inside the current clip)
};

// Converts a float colour (0..1 channels) to the 8-bit form vertices carry.
[[nodiscard]] constexpr Rgba8 ToRgba8(const Color& color) {
    auto channel = [](float value) {
        const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Registers an image as a texture. The same image object gives the same id every time, so a
    // sprite may ask for its texture each frame; it is uploaded once and kept (the back end holds
    // the image, so it can upload it again when the device loses its textures). An image without
    // pixels of its own but with a remake (Image::remake) is uploaded from what that makes, and
    // those pixels are not kept.
    [[nodiscard]] virtual TextureId RegisterTexture(std::shared_ptr<const Image> image) = 0;
    // Forgets a texture; drawing with a released id draws nothing.
    virtual void ReleaseTexture(TextureId texture) = 0;
    [[nodiscard]] virtual PixelSize TextureSize(TextureId texture) const = 0;

    // Starts a frame: clears the whole output to the colour and removes any clip rectangle.
    virtual void BeginFrame(Color clearColor) = 0;
    // Draws one batch of alpha-blended, tinted triangles. With no indices every three vertices
    // make a triangle; otherwise every three indices do.
    virtual void DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                               std::span<const int32_t> indices) = 0;
    // Every three vertices make a triangle.
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices) {
        DrawTriangles(texture, vertices, {});
    }
    virtual void DrawText(const TextRequest& request) = 0;
    // Width and height the text takes at this size (all lines; height is lines x line height).
    [[nodiscard]] virtual Vector2 MeasureText(std::string_view text, int32_t pixelSize) = 0;
    // Limits later drawing to a rectangle; nullopt draws everywhere again.
    virtual void SetClip(std::optional<PixelRect> clip) = 0;
    // Finishes the frame's drawing (caches age here). Read-back is valid until the next BeginFrame.
    virtual void EndFrame() = 0;

    // The cached layer: what is drawn between BeginLayer and EndLayer goes into an output-sized
    // picture that starts from the clear colour and is kept; DrawLayer puts it on the output in
    // place of what is there. BeginLayer returns false, and DrawLayer does nothing and returns
    // false, where the back end keeps no layer (or has lost it): the caller then draws again.
    [[nodiscard]] virtual bool BeginLayer(Color /*clearColor*/) { return false; }
    virtual void EndLayer() {}
    [[nodiscard]] virtual bool DrawLayer() { return false; }

    // The number of the last frame ended on the output, while the output still shows that frame
    // and nothing else has been drawn on it since; nullopt where the back end promises no such
    // thing (a window's buffers are swapped away). Frames are counted from BeginFrame on. The
    // renderer then repeats a frame that would draw exactly what the last one drew by drawing
    // nothing.
    [[nodiscard]] virtual std::optional<uint64_t> KeptFrame() const { return std::nullopt; }

    // Size of what is drawn on, in pixels (larger than the window on high-density screens).
    [[nodiscard]] virtual PixelSize OutputSize() const = 0;
    // The frame drawn so far, for screenshots; opaque, as the screen is.
    [[nodiscard]] virtual Image ReadPixels() = 0;
};

} // namespace engine
