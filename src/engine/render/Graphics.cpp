// The drawing server: back end, registries and the frame's draw.
#include "engine/render/Graphics.h"

#include "engine/core/World.h"
#include "engine/render/Canvas.h"

#include <algorithm>

namespace engine {

namespace {
// Run-wide, so a sprite shared between two engines (one test after another) never keeps an id
// that belongs to an earlier back end.
uint64_t NextBackendGeneration() {
    // Counts before returning, so the first value is 1 and 0 stays the mark of a Graphics that was
    // never given a back end.
    static uint64_t generation = 0;
    return ++generation;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    // Registering again keeps the first place in the list and adds no second entry, which would be
    // drawn twice.
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}
} // namespace

Graphics& Graphics::Current() { return World::CurrentServer<Graphics>(); }

Graphics* Graphics::CurrentOrNull() { return World::CurrentServerOrNull<Graphics>(); }

void Graphics::SetRenderBackend(RenderBackend* backend) {
    _backend = backend;
    // Setting the same pointer again also gives a new number.
    _backendGeneration = NextBackendGeneration();
}

PixelSize Graphics::GetScreenSize() const {
    if (_backend != nullptr) {
        const PixelSize size = _backend->OutputSize();
        // An output without area falls back to the default, so that scales and aspect ratios get
        // positive sizes to divide by.
        if (size.width > 0 && size.height > 0) {
            return size;
        }
    }
    return DefaultScreenSize;
}

void Graphics::Draw() {
    if (_backend != nullptr) {
        _renderer.DrawFrame();
    }
}

void Graphics::Register(Camera& camera) { AddOnce(_cameras, &camera); }
void Graphics::Unregister(Camera& camera) { std::erase(_cameras, &camera); }
void Graphics::Register(SpriteRenderer& renderer) { AddOnce(_sprites, &renderer); }
void Graphics::Unregister(SpriteRenderer& renderer) { std::erase(_sprites, &renderer); }
void Graphics::Register(Canvas& canvas) { AddOnce(_canvases, &canvas); }
void Graphics::Unregister(Canvas& canvas) { std::erase(_canvases, &canvas); }

const std::vector<Canvas*>& Graphics::CanvasesInDrawOrder() {
    _canvasOrder.clear();
    for (Canvas* canvas : _canvases) {
        // Tested on each call, since moving an object in the hierarchy can make its canvas a root
        // or end that.
        if (canvas->IsRootCanvas()) {
            _canvasOrder.push_back(canvas);
        }
    }
    std::sort(_canvasOrder.begin(), _canvasOrder.end(), [](const Canvas* a, const Canvas* b) {
        // Serials break ties, because std::sort does not keep the order of equal elements.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->CreationSerial() < b->CreationSerial();
    });
    return _canvasOrder;
}

} // namespace engine
