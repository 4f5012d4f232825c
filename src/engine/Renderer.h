// Walks what is visible each frame and hands batched draw calls to the drawing back end.
#pragma once

#include "engine/RenderBackend.h"
#include "engine/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Presentation;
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

    explicit Renderer(Presentation& presentation) : _presentation(presentation) {}

    void DrawFrame();
    [[nodiscard]] const Stats& LastFrame() const { return _stats; }

private:
    void DrawWorld(const Camera& camera, PixelSize screen);
    void DrawCanvas(Canvas& canvas);
    void DrawNode(SceneObject& object, const UIFrame& frame, const Canvas& canvas, float alpha);
    void AddQuad(TextureId texture, const Vertex (&corners)[4]);
    void Flush();

    Presentation& _presentation;
    RenderBackend* _backend = nullptr; // for the frame being drawn
    std::vector<SpriteRenderer*> _drawList;
    std::vector<Vertex> _vertices;
    std::vector<int32_t> _indices;
    TextureId _batchTexture = NoTexture;
    Stats _stats;
};

} // namespace engine
