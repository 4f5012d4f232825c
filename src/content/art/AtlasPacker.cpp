// Shelf packing of the art into atlas pages, edges extruded into the padding.
#include "content/art/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace content {

namespace {

struct Spot {
    size_t page = 0;
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace

AtlasPacker::Layout AtlasPacker::Plan(std::span<const engine::PixelSize> sizes) {
    int32_t widest = 1;
    for (const engine::PixelSize size : sizes) {
        widest = std::max(widest, size.width + 2 * Padding);
    }
    // Every width the pages may take, the least total area wins (the narrower on a tie): a page
    // as narrow as its art allows wastes no columns beside it.
    Layout best;
    int64_t bestArea = 0;
    const int32_t widestPage = std::max(widest, PageWidth);
    for (int32_t width = widest;; width = std::min(width + WidthStep, widestPage)) {
        Layout layout = PlanAt(sizes, width);
        int64_t area = 0;
        for (const engine::PixelSize page : layout.pages) {
            area += static_cast<int64_t>(page.width) * page.height;
        }
        if (best.pages.empty() || area < bestArea) {
            best = std::move(layout);
            bestArea = area;
        }
        if (width == widestPage) {
            break;
        }
    }
    return best;
}

AtlasPacker::Layout AtlasPacker::PlanAt(std::span<const engine::PixelSize> sizes, int32_t width) {
    // Tallest first, then widest; each goes where it rests lowest on the skyline of what is
    // placed (leftmost on a tie), onto a new page where it would pass MaxPageSide.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&sizes](size_t a, size_t b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height
                                                  : sizes[a].width > sizes[b].width;
    });
    struct Segment {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
    };
    std::vector<Segment> skyline{{0, 0, width}};
    std::vector<Spot> spots(sizes.size());
    std::vector<int32_t> pageHeights{0};
    for (const size_t index : order) {
        const int32_t w = sizes[index].width + 2 * Padding;
        const int32_t h = sizes[index].height + 2 * Padding;
        size_t bestSegment = skyline.size();
        int32_t bestY = 0;
        for (size_t first = 0; first < skyline.size(); ++first) {
            const int32_t x = skyline[first].x;
            if (x + w > width) {
                break;
            }
            int32_t y = 0;
            for (size_t at = first; at < skyline.size() && skyline[at].x < x + w; ++at) {
                y = std::max(y, skyline[at].y);
            }
            if (bestSegment == skyline.size() || y < bestY) {
                bestSegment = first;
                bestY = y;
            }
        }
        if (bestY + h > MaxPageSide && pageHeights.back() > 0) {
            pageHeights.push_back(0);
            skyline = {{0, 0, width}};
            bestSegment = 0;
            bestY = 0;
        }
        const int32_t x = skyline[bestSegment].x;
        spots[index] = {pageHeights.size() - 1, x + Padding, bestY + Padding};
        pageHeights.back() = std::max(pageHeights.back(), bestY + h);
        // The segments under the new image give way to one at its top.
        std::vector<Segment> raised;
        raised.reserve(skyline.size() + 2);
        for (const Segment& segment : skyline) {
            const int32_t end = segment.x + segment.width;
            if (end <= x || segment.x >= x + w) {
                raised.push_back(segment);
                continue;
            }
            if (segment.x < x) {
                raised.push_back({segment.x, segment.y, x - segment.x});
            }
            if (segment.x <= x) {
                raised.push_back({x, bestY + h, w});
            }
            if (end > x + w) {
                raised.push_back({x + w, segment.y, end - (x + w)});
            }
        }
        // Neighbours at one height merge, so the next image may span them.
        skyline.clear();
        for (const Segment& segment : raised) {
            if (!skyline.empty() && skyline.back().y == segment.y) {
                skyline.back().width += segment.width;
            } else {
                skyline.push_back(segment);
            }
        }
    }

    Layout layout;
    for (const int32_t height : pageHeights) {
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
        const engine::Rgba8* source = &image.At(0, std::clamp(row, 0, image.height - 1));
        engine::Rgba8* target =
            page.data() + static_cast<size_t>(targetRow) * static_cast<size_t>(pageSize.width);
        const int32_t innerLeft = std::clamp(x, left, right);
        const int32_t innerRight = std::clamp(x + image.width, left, right);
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
    result.placements = std::move(layout.placements);
    return result;
}

} // namespace content
