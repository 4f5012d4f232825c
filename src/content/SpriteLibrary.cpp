// The art library's images as sprites.
#include "content/SpriteLibrary.h"

#include "content/AtlasPacker.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace content {

namespace {

// The pixels of every page, made again: the art is drawn from code, the same at the same cell
// size, and the packer places the same images the same way.
std::vector<engine::Image> PackedPages(int32_t cellPixels) {
    // Draws the full set again, even when the caller wants a single page.
    ArtLibrary art(cellPixels);
    std::vector<ImagePtr> owned;
    std::vector<const engine::Image*> images;
    for (const std::string& name : art.Names()) {
        // Images must go in by the order of Names(), as they did in the first packing; another
        // order could move them to other places or pages than the sprites point at. The raw
        // pointers stay valid while the list of owners grows, since only the owners move.
        owned.push_back(art.Take(name));
        images.push_back(owned.back().get());
    }
    // Each image is released as soon as it is copied, so the loose images and the filled pages
    // need not all be in memory until the end.
    return AtlasPacker::Pack(images, [&owned](size_t index) { owned[index].reset(); }).pages;
}

// A page's pixels: the packed ones the first time they are asked for, made again afterwards.
class PagePixels {
public:
    PagePixels(std::vector<engine::Rgba8> packed, int32_t cellPixels, size_t page)
        : _packed(std::move(packed)), _cellPixels(cellPixels), _page(page) {}

    [[nodiscard]] std::vector<engine::Rgba8> Take() {
        {
            // The lock covers only the handover of the packed pixels. The slow redrawing below
            // runs outside it and reads just the two values fixed at construction, so callers do
            // not wait for each other.
            const std::lock_guard lock(_mutex);
            if (!_given) {
                // Marks the handover, since a moved-from vector cannot be relied on to show it.
                _given = true;
                return std::move(_packed);
            }
        }
        std::vector<engine::Image> pages = PackedPages(_cellPixels);
        // The other pages made along the way are thrown away; a page number out of range gives no
        // pixels.
        return _page < pages.size() ? std::move(pages[_page].pixels) : std::vector<engine::Rgba8>{};
    }

private:
    std::mutex _mutex;
    std::vector<engine::Rgba8> _packed;
    bool _given = false;
    int32_t _cellPixels;
    size_t _page;
};

} // namespace

// Borrows the images, so the art library stays whole and has to live only until construction ends.
// The 0 passed to Place means the pages keep their pixels and get no remake function.
SpriteLibrary::SpriteLibrary(const ArtLibrary& art) : _names(art.Names()) {
    std::vector<const engine::Image*> images;
    images.reserve(_names.size());
    for (const std::string& name : _names) {
        images.push_back(&art.Get(name));
    }
    Place(art, AtlasPacker::Pack(images), 0);
}

// Empties the art library while packing, so each image can be freed once it is on its page. The
// library object itself is not moved from: its cell size and pixel densities are still read
// afterwards.
SpriteLibrary::SpriteLibrary(ArtLibrary&& art) : _names(art.Names()) {
    std::vector<ImagePtr> owned;
    std::vector<const engine::Image*> images;
    owned.reserve(_names.size());
    images.reserve(_names.size());
    for (const std::string& name : _names) {
        owned.push_back(art.Take(name));
        // Has to be caught before Pack, which reads through each pointer.
        if (!owned.back()) {
            throw std::out_of_range("no image named " + name);
        }
        images.push_back(owned.back().get());
    }
    Place(art, AtlasPacker::Pack(images, [&owned](size_t index) { owned[index].reset(); }), art.CellPixels());
}

// Relies on names, images and placements sharing one index. A positive cell size makes the pages
// remakeable from that size.
void SpriteLibrary::Place(const ArtLibrary& art, AtlasPacker::Result atlas, int32_t rebuildCellPixels) {
    _pages.reserve(atlas.pages.size());
    for (size_t index = 0; index < atlas.pages.size(); ++index) {
        engine::Image& page = atlas.pages[index];
        if (rebuildCellPixels > 0) {
            // Held by a shared pointer because the remake function can be copied, while an object
            // with a mutex cannot.
            auto pixels = std::make_shared<PagePixels>(std::move(page.pixels), rebuildCellPixels, index);
            page.pixels = {};
            page.remake = [pixels] { return pixels->Take(); };
        }
        _pages.push_back(std::make_shared<const engine::Image>(std::move(page)));
    }
    for (size_t index = 0; index < _names.size(); ++index) {
        const std::string& name = _names[index];
        const AtlasPacker::Placement& placed = atlas.placements[index];
        // The pivot is the middle of the image. The rectangle leaves out the padding, so the
        // sprite shows just its own pixels.
        _sprites.emplace(name, engine::Sprite::Create(_pages[placed.page], placed.rect, {0.5f, 0.5f},
                                                      art.PixelsPerUnitOf(name), name));
    }
}

engine::SpritePtr SpriteLibrary::Find(std::string_view name) const {
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
}

// Throws for an unknown name, where Find returns null. The reference is to the library's own
// entry, so copy the pointer to keep the sprite longer than the library.
const engine::SpritePtr& SpriteLibrary::Get(std::string_view name) const {
    const auto found = _sprites.find(name);
    if (found == _sprites.end()) {
        throw std::out_of_range("no sprite named " + std::string(name));
    }
    return found->second;
}

// The type's number serves as the shape index; a colour or type out of range throws while the name
// is being built.
const engine::SpritePtr& SpriteLibrary::Block(int32_t colorIndex, BlockType type) const {
    return Get(ArtLibrary::BlockName(colorIndex, static_cast<int32_t>(type)));
}

} // namespace content
