// The picture shown until the game's scenes exist: an empty 8 x 14 board, a few glowing tiles and
// the title, drawn straight through the drawing back end.
#pragma once

#include "engine/RenderBackend.h"

#include <memory>
#include <vector>

namespace app {

class DemoView {
public:
    static constexpr int32_t Columns = 8;
    static constexpr int32_t Rows = 14;

    explicit DemoView(engine::RenderBackend& renderer);

    // Draws one whole frame (begin to end); frame drives the glow's slow pulse.
    void Draw(int64_t frame);

    // Procedural placeholder images: a rounded tile (white, shaded, soft edge) and a round glow.
    [[nodiscard]] static engine::Image MakeTile(int32_t size, float cornerRadius);
    [[nodiscard]] static engine::Image MakeGlow(int32_t size);

private:
    void AddQuad(engine::PixelRect rect, engine::Rgba8 color, float u0 = 0.0f, float u1 = 1.0f);
    // A wide tile: square-ish end caps and a stretched middle, so the rounded corners keep their shape.
    void AddWideTile(engine::PixelRect rect, engine::Rgba8 color);
    void Flush(engine::TextureId texture);

    engine::RenderBackend& _renderer;
    std::shared_ptr<const engine::Image> _tileImage;
    std::shared_ptr<const engine::Image> _glowImage;
    std::vector<engine::Vertex> _vertices; // reused every frame
    std::vector<int32_t> _indices;
};

} // namespace app
