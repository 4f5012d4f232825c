// Every image of the art library as an engine sprite, made once at start-up: what renderers and
// interface images show, looked up by the image's name.
#pragma once

#include "content/ArtLibrary.h"
#include "content/AtlasPacker.h"

#include "engine/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class SpriteLibrary {
public:
    // One sprite per image, the whole image with its pivot at the centre, at the image's pixels
    // per unit, so a block sprite is exactly its cells wide on the board. The images are copied
    // into a few atlas pages (AtlasPacker), so a scene's sprites share one texture and draw in
    // one batch; the art library may go once this is made.
    explicit SpriteLibrary(const ArtLibrary& art);
    // As above, but each image leaves the library once it is copied into its page, so the art and
    // the atlas do not both sit in memory whole; and the pages keep no pixels of their own: they
    // hand the packed pixels to the first back end that uploads them, and any later upload (the
    // device lost its textures) makes the art at the same cell size again and packs it anew.
    explicit SpriteLibrary(ArtLibrary&& art);

    // The sprite of that name, or null if there is none.
    [[nodiscard]] engine::SpritePtr Find(std::string_view name) const;
    // The sprite of that name; throws std::out_of_range naming it if there is none.
    [[nodiscard]] const engine::SpritePtr& Get(std::string_view name) const;
    // Every name, in the art library's order.
    [[nodiscard]] const std::vector<std::string>& Names() const { return _names; }

    // The atlas pages every sprite samples.
    [[nodiscard]] const std::vector<std::shared_ptr<const engine::Image>>& Pages() const { return _pages; }

    // The block of a colour index (0 to 5, 5 the rainbow) and shape.
    [[nodiscard]] const engine::SpritePtr& Block(int32_t colorIndex, BlockType type) const;

private:
    std::map<std::string, engine::SpritePtr, std::less<>> _sprites;
    std::vector<std::string> _names;
    // rebuildCellPixels: 0 keeps the pages' pixels; otherwise they are handed over once and then
    // made again from the art at that size.
    void Place(const ArtLibrary& art, AtlasPacker::Result atlas, int32_t rebuildCellPixels);

    std::vector<std::shared_ptr<const engine::Image>> _pages;
};

} // namespace content
