// Sprite geometry and the lazily registered texture.
#include "engine/render/Sprite.h"

#include "engine/render/Graphics.h"

#include <utility>

namespace engine {

// Turns a pixel rectangle of a shared image into texture coordinates and registers the image with
// the back end when GetTexture first needs an id. Construction and Retarget both recompute the
// coordinates; Retarget also drops the cached id, so the next GetTexture registers the new image.
// A pixels-per-unit that is not above zero becomes 1, which keeps GetWorldSize from dividing by
// zero.
Sprite::Sprite(std::shared_ptr<const Image> image, PixelRect rect, Vector2 pivot, float pixelsPerUnit,
               std::string name)
    : _image(std::move(image)), _rect(rect), _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f), _name(std::move(name)) {
    UpdateUvs();
}

void Sprite::UpdateUvs() {
    _uvMin = {};
    _uvMax = {};
    // With no image, or one without pixels, both corners stay zero and nothing is divided by zero.
    // A 100 x 50 rect at (50, 25) in a 200 x 100 image gives (0.25, 0.25) to (0.75, 0.75).
    if (_image && _image->width > 0 && _image->height > 0) {
        const auto width = static_cast<float>(_image->width);
        const auto height = static_cast<float>(_image->height);
        _uvMin = {_rect.x / width, _rect.y / height};
        _uvMax = {(_rect.x + _rect.width) / width, (_rect.y + _rect.height) / height};
    }
}

void Sprite::Retarget(std::shared_ptr<const Image> image, PixelRect rect, float pixelsPerUnit) {
    _image = std::move(image);
    _rect = rect;
    _pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    UpdateUvs();
    _texture = NoTexture;
    _textureGeneration = 0;
}

SpritePtr Sprite::Create(std::shared_ptr<const Image> image, PixelRect rect, Vector2 pivot,
                         float pixelsPerUnit, std::string name) {
    return std::make_shared<const Sprite>(std::move(image), rect, pivot, pixelsPerUnit, std::move(name));
}

SpritePtr Sprite::Create(std::shared_ptr<const Image> image, float pixelsPerUnit, std::string name) {
    // The size has to be read before the move below empties image.
    const PixelRect whole{0.0f, 0.0f, image ? static_cast<float>(image->width) : 0.0f,
                          image ? static_cast<float>(image->height) : 0.0f};
    return Create(std::move(image), whole, {0.5f, 0.5f}, pixelsPerUnit, std::move(name));
}

Vector2 Sprite::GetWorldSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }

TextureId Sprite::GetTexture(Graphics& graphics) const {
    RenderBackend* backend = graphics.GetRenderBackend();
    if (backend == nullptr || !_image) {
        return NoTexture;
    }
    // A cached id counts only for the back end generation it was registered under, so a new
    // generation registers the image again.
    if (_texture == NoTexture || _textureGeneration != graphics.GetBackendGeneration()) {
        _texture = backend->RegisterTexture(_image);
        _textureGeneration = graphics.GetBackendGeneration();
    }
    return _texture;
}

TextureId Sprite::GetRegisteredTexture(const Graphics& graphics) const {
    return graphics.GetRenderBackend() != nullptr && _textureGeneration == graphics.GetBackendGeneration()
               ? _texture
               : NoTexture;
}

} // namespace engine
