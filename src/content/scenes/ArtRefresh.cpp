// The board-scale art made again when the screen's cell size moves away from it.
#include "content/scenes/ArtRefresh.h"

#include "content/scenes/Scenes.h"

#include "engine/base/Work.h"
#include "engine/render/Graphics.h"

#include <chrono>

namespace content {

ArtRefresh::ArtRefresh(engine::World& engine, std::shared_ptr<SpriteLibrary> sprites)
    : _engine(engine), _sprites(std::move(sprites)) {
    // Before the frame's scripts and drawing: a sprite changes between two frames, never within one.
    _hook = _engine.AddFrameHook(engine::FramePhase::PumpEvents, [this] { Check(); });
}

ArtRefresh::~ArtRefresh() {
    _engine.RemoveFrameHook(_hook);
    if (_remaking.valid()) {
        _remaking.wait();
    }
}

bool ArtRefresh::NeedsRemake(int32_t artCellPixels, int32_t screenCellPixels) {
    return screenCellPixels * 4 > artCellPixels * 5 || screenCellPixels * 2 < artCellPixels;
}

void ArtRefresh::Check() {
    engine::Graphics& graphics = engine::Graphics::Current();
    const engine::RenderBackend* backend = graphics.GetRenderBackend();
    if (backend == nullptr) {
        return;
    }
    const engine::PixelSize output = backend->OutputSize();
    if (output.width <= 0 || output.height <= 0) {
        return; // minimised: keep the art as it is
    }
    const int32_t wanted = Scenes::CellPixelsFor(output);
    if (_remaking.valid()) {
        if (!engine::IsWorkDone(_remaking)) {
            return;
        }
        std::unique_ptr<SpriteLibrary::Remade> remade = _remaking.get();
        if (!NeedsRemake(remade->CellPixels(), wanted)) {
            _sprites->Adopt(std::move(*remade), &graphics);
            ++_adopted;
        }
    }
    if (!NeedsRemake(_sprites->CellPixels(), wanted) || !_sprites->IsComplete()) {
        return;
    }
    ++_started;
    _remaking = engine::StartWork([wanted] { return std::make_unique<SpriteLibrary::Remade>(wanted); });
}

} // namespace content
