// Keeps the board's art sharp when the screen grows: the board-scale images are made at the cell
// size the game shows them at, and made again, off the frame, when that size moves far from it.
#pragma once

#include "content/art/SpriteLibrary.h"

#include "engine/core/World.h"

#include <cstdint>
#include <future>
#include <memory>

namespace content {

// Each frame (before anything else runs) it compares the cell size the screen wants
// (Scenes::CellPixelsFor the output's size) with the art's. When NeedsRemake says so and no
// remake is running, one starts on a worker thread for that size; once it is made, at the start
// of a later frame, the library adopts it if it still suits the screen then (every sprite shows
// the new pixels at the same size in the world), or drops it and a remake for the screen's
// latest size starts. So a storm of resizes runs one remake at a time and ends at the last size.
// Nothing starts before the library is complete (its rest made): the first remake never delays
// the game's own art.
class ArtRefresh {
public:
    ArtRefresh(engine::World& engine, std::shared_ptr<SpriteLibrary> sprites);
    // Waits for a remake still running.
    ~ArtRefresh();
    ArtRefresh(const ArtRefresh&) = delete;
    ArtRefresh& operator=(const ArtRefresh&) = delete;

    // The rule: art made for artCellPixels per square is made again for a screen that shows
    // screenCellPixels when the screen's is more than a quarter larger (scaled up that far the
    // art looks soft) or less than half (four times the pixels it needs sit in memory). Within
    // those bounds scaling is invisible and a remake would only cost time.
    [[nodiscard]] static bool NeedsRemake(int32_t artCellPixels, int32_t screenCellPixels);

    // Remakes started and adopted so far, and whether one is running.
    [[nodiscard]] int32_t Started() const { return _started; }
    [[nodiscard]] int32_t Adopted() const { return _adopted; }
    [[nodiscard]] bool IsRemaking() const { return _remaking.valid(); }

private:
    void Check();

    engine::World& _engine;
    std::shared_ptr<SpriteLibrary> _sprites;
    engine::World::HookId _hook = 0;
    std::future<std::unique_ptr<SpriteLibrary::Remade>> _remaking;
    int32_t _started = 0;
    int32_t _adopted = 0;
};

} // namespace content
