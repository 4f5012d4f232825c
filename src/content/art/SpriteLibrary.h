// Every image of the art library as an engine sprite, made at start-up: what renderers and
// interface images show, looked up by the image's name.
#pragma once

#include "content/art/ArtCache.h"
#include "content/art/ArtLibrary.h"
#include "content/art/AtlasPacker.h"

#include "engine/render/Sprite.h"

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Graphics;
}

namespace content {

class SpriteLibrary {
public:
    // One sprite per image, the whole image with its pivot at the centre, at the image's pixels
    // per unit, so a block sprite is exactly its cells wide on the board. The images are copied
    // into a few atlas pages (AtlasPacker), so a scene's sprites share one texture and draw in
    // one batch; the art library may go once this is made.
    explicit SpriteLibrary(const ArtLibrary& art);
    // As above, but the images leave the library for the pages, so the art and the atlas do not
    // both sit in memory whole; and the pages keep no pixels of their own: each keeps its images,
    // unpacked, until the first back end that uploads it has them copied straight into the
    // memory it gives (Image::paint), and any later upload (the device lost its textures) makes
    // the art at the same cell size again and packs it anew.
    explicit SpriteLibrary(ArtLibrary&& art);
    // The library in two parts, for the start-up: the home screen's art (ArtLibrary::Part::Home)
    // is made and packed now, into pages of its own; the rest waits for MakeRest, which makes it
    // on a worker thread into pages of their own (the interface-sized images apart from the
    // board-scale ones, so that art made again at another cell size leaves no page behind).
    // Looking up anything outside the home screen's art before the rest is ready (Find, Get,
    // Block, Names, Pages) starts it if need be and waits for it: a scene is never short of a
    // sprite. Pages as with ArtLibrary&&. `cache`, if given, is where both parts are read from
    // and kept (ArtLibrary's cache), the pages' later remaking included.
    [[nodiscard]] static std::shared_ptr<SpriteLibrary>
    HomeFirst(int32_t cellPixels, std::shared_ptr<const ArtCache> cache = nullptr);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Starts making the rest of a library made HomeFirst on a worker thread; no effect if it is
    // started already or the library was made whole.
    void MakeRest() const;
    // Every sprite is made (never waits).
    [[nodiscard]] bool IsComplete() const;

    // The sprite of that name, or null if there is none.
    [[nodiscard]] engine::SpritePtr Find(std::string_view name) const;
    // The sprite of that name; throws std::out_of_range naming it if there is none.
    [[nodiscard]] const engine::SpritePtr& Get(std::string_view name) const;
    // Every name: in the art library's order, or for a library made HomeFirst the home screen's
    // in that order, then the rest's.
    [[nodiscard]] const std::vector<std::string>& Names() const;

    // The atlas pages every sprite samples.
    [[nodiscard]] const std::vector<std::shared_ptr<const engine::Image>>& Pages() const;

    // The block of a colour index (0 to 5, 5 the rainbow) and shape.
    [[nodiscard]] const engine::SpritePtr& Block(int32_t colorIndex, BlockType type) const;

    // Pixels per board square of the board-scale sprites now.
    [[nodiscard]] int32_t CellPixels() const { return _cellPixels; }

    // Every board-scale image made again at another cell size and packed into pages of its own:
    // made on any thread, then adopted by a library on the main thread.
    class Remade {
    public:
        explicit Remade(int32_t cellPixels);
        [[nodiscard]] int32_t CellPixels() const { return _cellPixels; }

    private:
        friend class SpriteLibrary;
        struct Placed {
            size_t page = 0;
            engine::PixelRect rect{};
            float pixelsPerUnit = 1.0f;
        };
        int32_t _cellPixels;
        std::vector<std::shared_ptr<const engine::Image>> _pages;
        std::map<std::string, Placed, std::less<>> _placed;
    };
    // Main thread, between frames: every board-scale sprite shows the remade pixels from now on,
    // at the same size in the world (the pixels per unit follow the cell size), and the pages no
    // sprite samples any more are dropped, their textures released in the drawing server's back
    // end. Waits for the rest first.
    void Adopt(Remade&& remade, engine::Graphics* graphics);

private:
    struct Part;
    SpriteLibrary() = default;
    void Place(Part& part) const;
    void WaitForRest() const;

    // The sprites are made here, never const, so that Adopt may retarget them.
    mutable std::map<std::string, engine::SpritePtr, std::less<>> _sprites;
    mutable std::vector<std::string> _names;
    mutable std::vector<std::shared_ptr<const engine::Image>> _pages;
    int32_t _cellPixels = ArtLibrary::DefaultCellPixels;
    std::shared_ptr<const ArtCache> _cache;

    // A library made HomeFirst until its rest is placed.
    mutable std::mutex _restMutex;
    mutable std::shared_future<std::shared_ptr<Part>> _rest;
    mutable bool _restStarted = false;
    mutable std::atomic<bool> _complete{true};
};

} // namespace content
