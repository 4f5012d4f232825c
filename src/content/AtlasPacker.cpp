// Shelf packing of the art into atlas pages, edges extruded into the padding.
#include "content/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace content {

namespace {

// Packs images onto atlas pages in horizontal shelves, tallest first, and spreads each image's
// edge pixels into the padding around it. Plan works on sizes alone and decides the pages and
// positions; Copy writes one image into a page's pixels. Pack runs Plan, creates the pages and
// copies the images in input order, reporting each finished one so that its owner can release it.
// Placements are indexed like the input, although the shelves are filled by height.
struct Spot {
    size_t page = 0;
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace

AtlasPacker::Layout AtlasPacker::Plan(std::span<const engine::PixelSize> sizes) {
    // One width serves all pages. It grows to the widest padded image, so an image always fits on
    // an empty shelf.
    int32_t width = PageWidth;
    for (const engine::PixelSize size : sizes) {
        width = std::max(width, size.width + 2 * Padding);
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Falling heights let the first image on a shelf set its height. The sort is stable so that
    // equal heights keep their input order and the same input gives the same layout, which
    // SpriteLibrary needs when it makes a page again.
    std::stable_sort(order.begin(), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });

    std::vector<Spot> spots(sizes.size());
    std::vector<int32_t> pageHeights{0};
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;
    for (const size_t index : order) {
        const int32_t w = sizes[index].width + 2 * Padding;
        const int32_t h = sizes[index].height + 2 * Padding;
        // With a width of 100 and padded images 40 wide, two go at 0 and 40; the third would end
        // at 120, so it starts a new shelf.
        if (shelfX + w > width) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        // Without the shelfY test, an image taller than MaxPageSide would leave an empty page
        // behind. It goes at the top of a page instead, and that page grows beyond the limit.
        if (shelfY + h > MaxPageSide && shelfY > 0) {
            pageHeights.push_back(0);
            shelfX = 0;
            shelfY = 0;
            shelfHeight = 0;
        }
        // The stored corner is that of the image itself, inside its padding.
        spots[index] = {pageHeights.size() - 1, shelfX + Padding, shelfY + Padding};
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
        pageHeights.back() = std::max(pageHeights.back(), shelfY + h);
    }

    Layout layout;
    for (const int32_t height : pageHeights) {
        // No images still give one page, and its height is raised from 0 to 1.
        layout.pages.push_back({width, std::max(height, 1)});
    }
    layout.placements.reserve(sizes.size());
    for (size_t index = 0; index < sizes.size(); ++index) {
        const Spot spot = spots[index];
        layout.placements.push_back(
            {spot.page,
             {static_cast<float>(spot.x), static_cast<float>(spot.y), static_cast<float>(sizes[index].width),
              static_cast<float>(sizes[index].height)}});
    }
    return layout;
}

// Row by row: each row is the image's left edge pixel repeated, its row, its right edge pixel
// repeated, and the padding rows above and below copy its first and last rows.
void AtlasPacker::Copy(const engine::Image& image, const engine::PixelRect& placed,
                       std::span<engine::Rgba8> page, engine::PixelSize pageSize) {
    // An empty image has no edge pixel to repeat, and the clamp of the row below would get an
    // upper bound of -1.
    if (image.width <= 0 || image.height <= 0) {
        return;
    }
    constexpr int32_t Pad = Padding;
    const auto x = static_cast<int32_t>(placed.x);
    const auto y = static_cast<int32_t>(placed.y);
    const int32_t left = std::max(x - Pad, 0);
    const int32_t right = std::min(x + image.width + Pad, pageSize.width);
    if (left >= right) {
        return;
    }
    for (int32_t row = -Pad; row < image.height + Pad; ++row) {
        const int32_t targetRow = y + row;
        if (targetRow < 0 || targetRow >= pageSize.height) {
            continue;
        }
        // Rows above the image read row 0 and rows below it read the last one, which fills the
        // padding there, corners included.
        const engine::Rgba8* source = &image.At(0, std::clamp(row, 0, image.height - 1));
        engine::Rgba8* target =
            page.data() + static_cast<size_t>(targetRow) * static_cast<size_t>(pageSize.width);
        const int32_t innerLeft = std::clamp(x, left, right);
        const int32_t innerRight = std::clamp(x + image.width, left, right);
        // With a padding of 2, x = 2 and a width of 3, columns 0 and 1 repeat the first pixel, 2
        // to 4 take the row, and 5 and 6 repeat the last. The clamps drop columns that fall off
        // the page.
        std::fill(target + left, target + innerLeft, source[0]);
        std::copy(source + (innerLeft - x), source + (innerRight - x), target + innerLeft);
        std::fill(target + innerRight, target + right, source[image.width - 1]);
    }
}

AtlasPacker::Result AtlasPacker::Pack(std::span<const engine::Image* const> images,
                                      const std::function<void(size_t)>& copied) {
    std::vector<engine::PixelSize> sizes;
    sizes.reserve(images.size());
    for (const engine::Image* image : images) {
        // The pointers are read without a check, so none may be null.
        sizes.push_back({image->width, image->height});
    }
    Layout layout = Plan(sizes);
    Result result;
    result.pages.reserve(layout.pages.size());
    for (const engine::PixelSize size : layout.pages) {
        result.pages.emplace_back(size.width, size.height);
    }
    for (size_t index = 0; index < images.size(); ++index) {
        const AtlasPacker::Placement& placed = layout.placements[index];
        engine::Image& page = result.pages[placed.page];
        Copy(*images[index], placed.rect, page.pixels, {page.width, page.height});
        if (copied) {
            copied(index); // the image may be gone after this
        }
    }
    // Moved only now because the loop above still reads the placements from the layout.
    result.placements = std::move(layout.placements);
    return result;
}

} // namespace content
