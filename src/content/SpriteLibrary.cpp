// The art library's images as sprites.
#include "content/SpriteLibrary.h"

#include "content/AtlasPacker.h"

#include <stdexcept>

namespace content {

SpriteLibrary::SpriteLibrary(const ArtLibrary& art) : _names(art.Names()) {
    std::vector<const engine::Image*> images;
    images.reserve(_names.size());
    for (const std::string& name : _names) {
        images.push_back(&art.Get(name));
    }
    Place(art, AtlasPacker::Pack(images));
}

SpriteLibrary::SpriteLibrary(ArtLibrary&& art) : _names(art.Names()) {
    std::vector<ImagePtr> owned;
    std::vector<const engine::Image*> images;
    owned.reserve(_names.size());
    images.reserve(_names.size());
    for (const std::string& name : _names) {
        owned.push_back(art.Take(name));
        if (!owned.back()) {
            throw std::out_of_range("no image named " + name);
        }
        images.push_back(owned.back().get());
    }
    Place(art, AtlasPacker::Pack(images, [&owned](size_t index) { owned[index].reset(); }));
}

void SpriteLibrary::Place(const ArtLibrary& art, AtlasPacker::Result atlas) {
    for (size_t index = 0; index < _names.size(); ++index) {
        const std::string& name = _names[index];
        const AtlasPacker::Placement& placed = atlas.placements[index];
        _sprites.emplace(name, engine::Sprite::Create(atlas.pages[placed.page], placed.rect, {0.5f, 0.5f},
                                                      art.PixelsPerUnitOf(name), name));
    }
    _pages = std::move(atlas.pages);
}

engine::SpritePtr SpriteLibrary::Find(std::string_view name) const {
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
}

const engine::SpritePtr& SpriteLibrary::Get(std::string_view name) const {
    const auto found = _sprites.find(name);
    if (found == _sprites.end()) {
        throw std::out_of_range("no sprite named " + std::string(name));
    }
    return found->second;
}

const engine::SpritePtr& SpriteLibrary::Block(int32_t colorIndex, BlockType type) const {
    return Get(ArtLibrary::BlockName(colorIndex, static_cast<int32_t>(type)));
}

} // namespace content
