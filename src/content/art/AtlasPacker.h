// Packs many images into a few atlas pages, so that every sprite of the game samples one texture
// and the renderer draws a whole scene in a handful of batches.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace content {

class AtlasPacker {
public:
    // Pages are at most this wide, or as wide as the widest image, and as narrow as packs the
    // images in least area (in steps of WidthStep); no taller than MaxPageSide, which every
    // graphics driver can hold as one texture.
    static constexpr int32_t PageWidth = 1024;
    static constexpr int32_t WidthStep = 64;
    static constexpr int32_t MaxPageSide = 4096;
    // Pixels around every image, filled with copies of its edge pixels, so that a sprite drawn
    // scaled with smooth sampling never picks up its neighbour's colours.
    static constexpr int32_t Padding = 2;

    struct Placement {
        size_t page = 0;
        engine::PixelRect rect{}; // the image's own pixels within the page
    };
    struct Result {
        std::vector<engine::Image> pages;
        std::vector<Placement> placements; // one per image, in the order given
    };
    // Where images of these sizes go, without copying any: the pages' sizes and one placement per
    // image, as Pack places them.
    struct Layout {
        std::vector<engine::PixelSize> pages;
        std::vector<Placement> placements;
    };

    // Tallest first, each where it rests lowest on what is placed; pages only as tall as what
    // they hold.
    // `copied`, if given, hears each image's index once its pixels are in its page: the caller may
    // free it then, so the images and the pages need not all be held at once.
    [[nodiscard]] static Result Pack(std::span<const engine::Image* const> images,
                                     const std::function<void(size_t)>& copied = {});
    [[nodiscard]] static Layout Plan(std::span<const engine::PixelSize> sizes);
    // Copies an image into the pixels of a page (`page`, pageSize.width * pageSize.height, top row
    // first) at its placement, its edges repeated over the padding, as Pack does.
    static void Copy(const engine::Image& image, const engine::PixelRect& placed,
                     std::span<engine::Rgba8> page, engine::PixelSize pageSize);

private:
    [[nodiscard]] static Layout PlanAt(std::span<const engine::PixelSize> sizes, int32_t width);
};

} // namespace content
