// The art library's images as sprites.
#include "content/SpriteLibrary.h"

#include <stdexcept>

namespace content {

SpriteLibrary::SpriteLibrary(const ArtLibrary& art) : _names(art.Names()) {
    for (const std::string& name : _names) {
        _sprites.emplace(name, engine::Sprite::Create(art.Find(name), art.PixelsPerUnitOf(name), name));
    }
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
