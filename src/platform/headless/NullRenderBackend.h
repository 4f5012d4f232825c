// A drawing back end that draws nothing and counts what it was asked to draw, for headless runs.
#pragma once

#include "engine/render/RenderBackend.h"

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class NullRenderBackend final : public engine::RenderBackend {
public:
    // Text measures as a fixed advance per byte, so layouts are reproducible without fonts.
    static constexpr float GlyphWidthFactor = 0.5f;

    struct Counts {
        int64_t frames = 0;
        int64_t batches = 0;
        int64_t triangles = 0;
        int64_t texts = 0;
        int64_t clipChanges = 0;
    };

    explicit NullRenderBackend(engine::PixelSize outputSize = {540, 960});

    [[nodiscard]] engine::TextureId RegisterTexture(std::shared_ptr<const engine::Image> image) override;
    void ReleaseTexture(engine::TextureId texture) override;
    [[nodiscard]] engine::PixelSize TextureSize(engine::TextureId texture) const override;
    void BeginFrame(engine::Color clearColor) override;
    using engine::RenderBackend::DrawTriangles;
    void DrawTriangles(engine::TextureId texture, std::span<const engine::Vertex> vertices,
                       std::span<const int32_t> indices) override;
    void DrawText(const engine::TextRequest& request) override;
    [[nodiscard]] engine::Vector2 MeasureText(std::string_view text, int32_t pixelSize) override;
    void SetClip(std::optional<engine::PixelRect> clip) override;
    void EndFrame() override;
    [[nodiscard]] engine::PixelSize OutputSize() const override { return _outputSize; }
    [[nodiscard]] engine::Image ReadPixels() override;

    void SetOutputSize(engine::PixelSize size) { _outputSize = size; }
    [[nodiscard]] const Counts& Totals() const { return _totals; }
    [[nodiscard]] const Counts& LastFrame() const { return _lastFrame; }
    [[nodiscard]] engine::Color LastClearColor() const { return _clearColor; }
    // Texts drawn since the last BeginFrame, so tests can see what a screen shows.
    [[nodiscard]] std::span<const std::string> FrameTexts() const {
        return {_frameTexts.data(), _frameTextCount};
    }
    // The same texts with the size, box and clip they were drawn at.
    struct DrawnText {
        std::string text;
        int32_t pixelSize = 0;
        engine::PixelRect box{};
        std::optional<engine::PixelRect> clip{};
    };
    [[nodiscard]] std::span<const DrawnText> FrameTextRequests() const {
        return {_frameTextRequests.data(), _frameTextCount};
    }
    [[nodiscard]] size_t TextureCount() const { return _textures.size(); }

private:
    engine::PixelSize _outputSize;
    engine::Color _clearColor;
    Counts _totals;
    Counts _lastFrame;
    Counts _frame;
    // Kept from frame to frame and written over, so a steady screen's texts allocate nothing here;
    // the first _frameTextCount are this frame's.
    std::vector<std::string> _frameTexts;
    std::vector<DrawnText> _frameTextRequests;
    size_t _frameTextCount = 0;
    std::unordered_map<const engine::Image*, engine::TextureId> _byImage;
    std::unordered_map<engine::TextureId, std::shared_ptr<const engine::Image>> _textures;
    engine::TextureId _nextId = 1;
};

} // namespace platform
