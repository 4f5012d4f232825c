// A region of a shared image with a pivot and a pixels-per-unit scale: what sprite renderers
// and interface images show.
#pragma once

#include "engine/base/Vector.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Graphics;

// Shared by every renderer that shows it, and fixed once made, unless its owner retargets it (the
// same picture made again at another resolution). The texture is registered with the drawing
// back end on first draw and the id kept until the back end or the image changes.
class Sprite {
public:
    // rect: image pixels, origin at the image's top left (rows run down, as in Image).
    // pivot: 0..1 across the rect, (0, 0) its bottom left, (0.5, 0.5) its centre, (1, 1) its top right.
    Sprite(std::shared_ptr<const Image> image, PixelRect rect, Vector2 pivot, float pixelsPerUnit,
           std::string name = {});

    [[nodiscard]] static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Image> image,
                                                              PixelRect rect, Vector2 pivot = {0.5f, 0.5f},
                                                              float pixelsPerUnit = 100.0f,
                                                              std::string name = {});
    // The whole image, pivot at its centre.
    [[nodiscard]] static std::shared_ptr<const Sprite>
    Create(std::shared_ptr<const Image> image, float pixelsPerUnit = 100.0f, std::string name = {});

    [[nodiscard]] const std::shared_ptr<const Image>& GetImage() const { return _image; }
    [[nodiscard]] const PixelRect& GetRect() const { return _rect; }
    [[nodiscard]] Vector2 GetPivot() const { return _pivot; }
    [[nodiscard]] float GetPixelsPerUnit() const { return _pixelsPerUnit; }
    [[nodiscard]] const std::string& GetName() const { return _name; }
    // Size in world units: the rect divided by pixels per unit.
    [[nodiscard]] Vector2 GetWorldSize() const;
    // Texture coordinates of the rect's corners (v down, as the back end samples).
    [[nodiscard]] Vector2 GetUvMin() const { return _uvMin; }
    [[nodiscard]] Vector2 GetUvMax() const { return _uvMax; }

    // The texture id in the drawing server's back end (NoTexture without a back end or image).
    [[nodiscard]] TextureId GetTexture(Graphics& graphics) const;
    // The texture id registered for the drawing server's current back end, without registering
    // one (NoTexture if the sprite has not been drawn there).
    [[nodiscard]] TextureId GetRegisteredTexture(const Graphics& graphics) const;

    // Shows another region of another image from now on, keeping its pivot and name: the same
    // picture made at another resolution, so rect / pixelsPerUnit should keep its world size.
    // Main thread, between frames; every renderer holding the sprite draws the new pixels. The
    // old image's texture stays registered: its owner releases it once nothing samples it.
    void Retarget(std::shared_ptr<const Image> image, PixelRect rect, float pixelsPerUnit);

private:
    void UpdateUvs();

    std::shared_ptr<const Image> _image;
    PixelRect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    std::string _name;
    Vector2 _uvMin{};
    Vector2 _uvMax{};
    mutable TextureId _texture = NoTexture;
    mutable uint64_t _textureGeneration = 0; // back end generation _texture belongs to
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
