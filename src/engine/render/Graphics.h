// The drawing server of one engine: the back end, the screen size, the registries of cameras,
// sprite renderers and canvases, and the renderer that draws them.
#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class SpriteRenderer;

// Made by the engine (engine/runtime/Presentation.h) and found through Graphics::Current().
// Components register themselves from OnEnable and leave from OnDisable, so the registries hold
// exactly what is active and enabled, in registration order; users sort by their own keys.
class Graphics {
public:
    // Screen size used when no drawing back end is attached (a 9:16 portrait screen).
    static constexpr PixelSize DefaultScreenSize{540, 960};

    Graphics() = default;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // The running engine's drawing server; aborts with a message when there is no engine.
    [[nodiscard]] static Graphics& Current();
    [[nodiscard]] static Graphics* CurrentOrNull();

    // Draws through a back end (the platform's, or a test's that counts draws); nullptr: none.
    void SetRenderBackend(RenderBackend* backend);
    [[nodiscard]] RenderBackend* GetRenderBackend() const { return _backend; }
    // Changes with every back end change, so that cached texture ids are registered again.
    [[nodiscard]] uint64_t GetBackendGeneration() const { return _backendGeneration; }
    // Output pixels of the back end, or DefaultScreenSize without one.
    [[nodiscard]] PixelSize GetScreenSize() const;
    [[nodiscard]] Renderer& GetRenderer() { return _renderer; }
    // Draws the frame: world sprites under Camera::main, then the canvases; nothing without a back end.
    void Draw();

    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(SpriteRenderer& renderer);
    void Unregister(SpriteRenderer& renderer);
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return _cameras; }
    [[nodiscard]] const std::vector<SpriteRenderer*>& SpriteRenderers() const { return _sprites; }
    // Root canvases (a canvas under another canvas is a plain part of its parent), ordered by
    // sorting order, then creation. The returned list is rebuilt in place, never reallocated
    // once large enough.
    [[nodiscard]] const std::vector<Canvas*>& CanvasesInDrawOrder();

private:
    RenderBackend* _backend = nullptr;
    uint64_t _backendGeneration = 0;
    Renderer _renderer{*this};
    std::vector<Camera*> _cameras;
    std::vector<SpriteRenderer*> _sprites;
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _canvasOrder;
};

} // namespace engine
