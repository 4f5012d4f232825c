// Walks what is visible each frame and hands batched draw calls to the drawing back end.
#pragma once

#include "engine/base/Vector.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Graphics;
class SceneObject;
class SpriteRenderer;
struct UIFrame;

// One frame: BeginFrame (clear to Camera::main's background, black without a camera), the
// world's sprite renderers under Camera::main (sorting order, then creation order), then each
// root canvas (sorting order, then creation order; inside, hierarchy order, so later siblings
// draw on top), then EndFrame. Consecutive quads with the same texture go in one batch; a text
// label ends the batch before it, so draw order is kept exactly. Buffers are kept between
// frames, so a steady scene draws without allocating.
class Renderer {
public:
    struct Stats {
        int32_t sprites = 0; // world quads drawn
        int32_t images = 0;  // interface quads drawn
        int32_t texts = 0;
        int32_t batches = 0;
    };

    explicit Renderer(Graphics& graphics) : _graphics(graphics) {}

    void DrawFrame();
    [[nodiscard]] const Stats& LastFrame() const { return _stats; }
    // Whether the last DrawFrame left the output as it was, the frame being the one before again.
    [[nodiscard]] bool LastFrameRepeated() const { return _repeated; }

private:
    class FrameSignature;

    // Walks the frame, drawing through the back end of the frame.
    void WalkFrame();
    void DrawWorld(const Camera& camera, PixelSize screen);
    // The renderer's quad on screen; false when it is off screen.
    [[nodiscard]] bool MakeQuad(const SpriteRenderer& renderer, const Camera& camera, PixelSize screen,
                                Vertex (&corners)[4]) const;
    // Draws the leading static renderers from the cached layer, drawing the layer again first if
    // they or the screen changed. Returns how many renderers of the draw list it took.
    size_t DrawStaticLayer(const Camera& camera, PixelSize screen);
    void DrawCanvas(Canvas& canvas);
    void DrawNode(SceneObject& object, const UIFrame& frame, const Canvas& canvas, float alpha);
    // A label's text cursor, as a quad in the label's colour.
    void DrawCaret(const TextRequest& request);
    void AddQuad(TextureId texture, const Vertex (&corners)[4]);
    void Flush();

    Graphics& _graphics;
    RenderBackend* _backend = nullptr; // for the frame being drawn
    std::vector<SpriteRenderer*> _drawList;
    std::vector<Vertex> _vertices;
    std::vector<int32_t> _indices;
    TextureId _batchTexture = NoTexture;
    // What the cached layer holds: every static quad's corners and texture, the screen and the
    // clear colour; compared each frame, so any change draws the layer again.
    struct LayerQuad {
        Vertex corners[4];
        TextureId texture = NoTexture;
    };
    std::vector<LayerQuad> _layerQuads;
    std::vector<LayerQuad> _layerDrawn;
    PixelSize _layerScreen{};
    Color _layerClear{};
    bool _layerValid = false;
    Stats _stats;
    // Where the back end keeps its output: every call the last frame drew, as bytes, and the back
    // end's number for that frame. A frame whose calls are the same bytes is not drawn again.
    // The walk that writes them leaves the cached layer alone (_signing).
    std::vector<uint8_t> _signature;
    std::vector<uint8_t> _lastSignature;
    std::optional<uint64_t> _lastKeptFrame;
    uint64_t _lastBackendGeneration = 0;
    bool _lastSigned = false; // _lastSignature holds the last frame's calls
    bool _signing = false;
    bool _repeated = false;
};

} // namespace engine
