// Shelf packing of the art into atlas pages, edges extruded into the padding.
#include "content/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace content {

namespace {

struct Spot {
    size_t page = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Copies the image into the page at (x, y) and repeats its edge pixels outwards over the padding.
// Row by row: each row is its left edge pixel repeated, the image's row, its right edge pixel
// repeated, and the padding rows above and below copy the first and last rows.
void Blit(const engine::Image& image, engine::Image& page, int32_t x, int32_t y) {
    constexpr int32_t Pad = AtlasPacker::Padding;
    const int32_t left = std::max(x - Pad, 0);
    const int32_t right = std::min(x + image.width + Pad, page.width);
    if (left >= right) {
        return;
    }
    for (int32_t row = -Pad; row < image.height + Pad; ++row) {
        const int32_t targetRow = y + row;
        if (targetRow < 0 || targetRow >= page.height) {
            continue;
        }
        const engine::Rgba8* source = &image.At(0, std::clamp(row, 0, image.height - 1));
        engine::Rgba8* target = &page.At(0, targetRow);
        const int32_t innerLeft = std::clamp(x, left, right);
        const int32_t innerRight = std::clamp(x + image.width, left, right);
        std::fill(target + left, target + innerLeft, source[0]);
        std::copy(source + (innerLeft - x), source + (innerRight - x), target + innerLeft);
        std::fill(target + innerRight, target + right, source[image.width - 1]);
    }
}

} // namespace

AtlasPacker::Result AtlasPacker::Pack(std::span<const engine::Image* const> images,
                                      const std::function<void(size_t)>& copied) {
    int32_t width = PageWidth;
    for (const engine::Image* image : images) {
        width = std::max(width, image->width + 2 * Padding);
    }
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&images](size_t a, size_t b) { return images[a]->height > images[b]->height; });

    std::vector<Spot> spots(images.size());
    std::vector<int32_t> pageHeights{0};
    int32_t shelfX = 0;
    int32_t shelfY = 0;
    int32_t shelfHeight = 0;
    for (const size_t index : order) {
        const int32_t w = images[index]->width + 2 * Padding;
        const int32_t h = images[index]->height + 2 * Padding;
        if (shelfX + w > width) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > MaxPageSide && shelfY > 0) {
            pageHeights.push_back(0);
            shelfX = 0;
            shelfY = 0;
            shelfHeight = 0;
        }
        spots[index] = {pageHeights.size() - 1, shelfX + Padding, shelfY + Padding};
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
        pageHeights.back() = std::max(pageHeights.back(), shelfY + h);
    }

    std::vector<engine::Image> pages;
    pages.reserve(pageHeights.size());
    for (const int32_t height : pageHeights) {
        pages.emplace_back(width, std::max(height, 1));
    }
    Result result;
    result.placements.reserve(images.size());
    for (size_t index = 0; index < images.size(); ++index) {
        const engine::Image& image = *images[index];
        const Spot spot = spots[index];
        if (image.width > 0 && image.height > 0) {
            Blit(image, pages[spot.page], spot.x, spot.y);
        }
        result.placements.push_back({spot.page,
                                     {static_cast<float>(spot.x), static_cast<float>(spot.y),
                                      static_cast<float>(image.width), static_cast<float>(image.height)}});
        if (copied) {
            copied(index); // the image may be gone after this
        }
    }
    result.pages = std::move(pages);
    return result;
}

} // namespace content
