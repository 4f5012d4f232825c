// The atlas: every image in its own place, pixels intact, edges repeated into the padding, pages
// no larger than a texture may be.
#include "content/art/AtlasPacker.h"

#include <gtest/gtest.h>

#include <vector>

using content::AtlasPacker;

namespace {

// An image whose every pixel says where it is and which image it belongs to.
engine::Image Numbered(int32_t width, int32_t height, uint8_t id) {
    engine::Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Coordinates keep only their low 8 bits, so x = 700 is stored as 188. Neighbouring
            // pixels still differ, and the id tells images apart where their coordinates agree.
            image.At(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), id, 255};
        }
    }
    return image;
}

// Both rectangles are grown by the padding on each side, so neighbours need at least twice the
// padding between them along one axis. The comparisons are strict: paddings may touch but not
// share a pixel.
bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    constexpr float Pad = AtlasPacker::Padding;
    return a.x - Pad < b.x + b.width + Pad && b.x - Pad < a.x + a.width + Pad &&
           a.y - Pad < b.y + b.height + Pad && b.y - Pad < a.y + a.height + Pad;
}

// Packs the images, repeats the work through Plan and Copy, compares the two, and then checks each
// placement against its source. It returns void because the ASSERT macros need that, and a failed
// one leaves only this helper, not the calling test.
void ExpectPacked(const std::vector<engine::Image>& images, size_t expectedPages) {
    std::vector<const engine::Image*> pointers;
    for (const engine::Image& image : images) {
        pointers.push_back(&image);
    }
    const AtlasPacker::Result atlas = AtlasPacker::Pack(pointers);
    ASSERT_EQ(atlas.pages.size(), expectedPages);
    ASSERT_EQ(atlas.placements.size(), images.size());
    for (const auto& page : atlas.pages) {
        // Only the height is held to this limit, since one of the cases includes an image 1500
        // pixels wide.
        EXPECT_LE(page.height, AtlasPacker::MaxPageSide);
    }
    // The plan alone places them alike, and copying each into a page of the planned size makes the
    // same page.
    std::vector<engine::PixelSize> sizes;
    for (const engine::Image& image : images) {
        sizes.push_back({image.width, image.height});
    }
    const AtlasPacker::Layout layout = AtlasPacker::Plan(sizes);
    ASSERT_EQ(layout.pages.size(), atlas.pages.size());
    std::vector<std::vector<engine::Rgba8>> copied;
    for (size_t page = 0; page < layout.pages.size(); ++page) {
        EXPECT_EQ(layout.pages[page], (engine::PixelSize{atlas.pages[page].width, atlas.pages[page].height}));
        // The page starts out as default pixels and is later compared as a whole, so areas that no
        // image covers must hold that same value in the page Pack made.
        copied.emplace_back(static_cast<size_t>(layout.pages[page].width) * layout.pages[page].height);
    }
    for (size_t i = 0; i < images.size(); ++i) {
        // Page and rectangle must agree before Copy writes there, otherwise the page comparison
        // below would only repeat the mismatch in a less readable form.
        ASSERT_EQ(layout.placements[i].page, atlas.placements[i].page);
        ASSERT_EQ(layout.placements[i].rect, atlas.placements[i].rect);
        AtlasPacker::Copy(images[i], layout.placements[i].rect, copied[layout.placements[i].page],
                          layout.pages[layout.placements[i].page]);
    }
    for (size_t page = 0; page < copied.size(); ++page) {
        // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would try to print both
        // pixel vectors.
        EXPECT_TRUE(copied[page] == atlas.pages[page].pixels) << "page " << page;
    }
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const AtlasPacker::Placement& placed = atlas.placements[i];
        const engine::Image& page = atlas.pages.at(placed.page);
        const auto x0 = static_cast<int32_t>(placed.rect.x);
        const auto y0 = static_cast<int32_t>(placed.rect.y);
        ASSERT_EQ(placed.rect.width, static_cast<float>(images[i].width));
        ASSERT_EQ(placed.rect.height, static_cast<float>(images[i].height));
        // The four checks keep the padding inside the page on each side, which also makes the
        // reads just outside the image further down valid.
        ASSERT_GE(x0, AtlasPacker::Padding);
        ASSERT_GE(y0, AtlasPacker::Padding);
        ASSERT_LE(x0 + images[i].width + AtlasPacker::Padding, page.width);
        ASSERT_LE(y0 + images[i].height + AtlasPacker::Padding, page.height);
        bool same = true;
        for (int32_t y = 0; y < images[i].height; ++y) {
            for (int32_t x = 0; x < images[i].width; ++x) {
                // One flag gathers the result, so a misplaced image gives one failure and not one
                // per pixel.
                same = same && page.At(x0 + x, y0 + y) == images[i].At(x, y);
            }
        }
        EXPECT_TRUE(same);
        // Smooth sampling at the edge reads the padding: it repeats the edge.
        EXPECT_EQ(page.At(x0 - 1, y0 - 1), images[i].At(0, 0));
        EXPECT_EQ(page.At(x0 + images[i].width, y0), images[i].At(images[i].width - 1, 0));
        for (size_t j = i + 1; j < images.size(); ++j) {
            // Images on different pages may have the same coordinates, so only pairs on one page
            // are compared.
            if (atlas.placements[j].page == placed.page) {
                EXPECT_FALSE(Overlap(placed.rect, atlas.placements[j].rect)) << "with " << j;
            }
        }
    }
}

} // namespace

TEST(AtlasPacker, EveryImageKeepsItsPixelsInAPlaceOfItsOwn) {
    // The ids are distinct within each case, so swapped images are noticed. In the last case the
    // two images would need 6000 rows stacked or 2000 columns side by side, plus padding, and two
    // pages are expected instead.
    const struct {
        const char* name;
        std::vector<engine::Image> images;
        size_t pages;
    } cases[] = {
        {"one", {Numbered(3, 5, 1)}, 1},
        {"mixed sizes on shelves",
         {Numbered(60, 20, 1), Numbered(200, 90, 2), Numbered(1, 1, 3), Numbered(500, 40, 4),
          Numbered(700, 33, 5), Numbered(90, 90, 6)},
         1},
        {"wider than a page", {Numbered(1500, 10, 1), Numbered(10, 10, 2)}, 1},
        {"taller than one page holds", {Numbered(1000, 3000, 1), Numbered(1000, 3000, 2)}, 2},
    };
    for (const auto& [name, images, pages] : cases) {
        SCOPED_TRACE(name);
        ExpectPacked(images, pages);
    }
}

// Small images fill the room beside and below tall ones, and a page is no wider than its art
// needs: little of any page is left empty.
TEST(AtlasPacker, PagesAreMostlyFull) {
    const auto many = [](int32_t count, int32_t width, int32_t height) {
        return std::vector<engine::PixelSize>(static_cast<size_t>(count), engine::PixelSize{width, height});
    };
    const auto join = [](std::vector<engine::PixelSize> a, const std::vector<engine::PixelSize>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        std::vector<engine::PixelSize> sizes;
        double leastFilled; // of the pages' area, padding counted as filled
    } cases[] = {
        {"a tall image beside many small ones",
         join(join({{270, 480}}, many(24, 96, 96)), join(many(5, 160, 160), many(3, 256, 88))), 0.85},
        {"one size", many(50, 94, 94), 0.85},
        {"one narrow image", {{40, 300}}, 0.95},
        {"decreasing squares", join(join(many(6, 200, 200), many(12, 100, 100)), many(40, 30, 30)), 0.85},
    };
    for (const auto& [name, sizes, leastFilled] : cases) {
        SCOPED_TRACE(name);
        const AtlasPacker::Layout layout = AtlasPacker::Plan(sizes);
        int64_t used = 0;
        for (const engine::PixelSize size : sizes) {
            // The cast comes before the multiplication so that the product is computed in 64 bits.
            // The padding belongs to the image's share of the page, so a perfectly filled page
            // would give a ratio of 1.
            used += static_cast<int64_t>(size.width + 2 * AtlasPacker::Padding) *
                    (size.height + 2 * AtlasPacker::Padding);
        }
        int64_t area = 0;
        for (const engine::PixelSize page : layout.pages) {
            // The width limit can be checked here because the widest image in these cases is 270
            // pixels; ExpectPacked looks at the height only.
            EXPECT_LE(page.width, AtlasPacker::PageWidth);
            area += static_cast<int64_t>(page.width) * page.height;
        }
        EXPECT_GE(static_cast<double>(used) / static_cast<double>(area), leastFilled);
        // Placed apart within their pages, as Pack places them.
        std::vector<engine::Image> images;
        for (const engine::PixelSize size : sizes) {
            // The id is the number of images made so far. The longest list has 6 + 12 + 40 = 58
            // entries, so the ids fit in a byte without repeating.
            images.push_back(Numbered(size.width, size.height, static_cast<uint8_t>(images.size())));
        }
        // The page count comes from Plan and not from a fixed number, so these cases judge how
        // full the pages are and that Pack agrees.
        ExpectPacked(images, layout.pages.size());
    }
}
