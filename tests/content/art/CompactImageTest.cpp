// Images held as runs paint back exactly the pixels they were made from, and the art held so is
// the same art.
#include "content/art/CompactImage.h"
#include "content/art/ArtLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The pixel source is a plain function pointer, so the lambdas passed in must not capture
// anything.
engine::Image Made(int32_t width, int32_t height, uint32_t (*pixel)(int32_t x, int32_t y)) {
    engine::Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = pixel(x, y);
            // The lowest byte becomes the first channel: 0x11223344 gives red 0x44, green 0x33,
            // blue 0x22 and alpha 0x11.
            image.At(x, y) = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        }
    }
    return image;
}

} // namespace

TEST(CompactImage, RunsPaintBackEveryPixel) {
    // The cases vary the run lengths. In the 4 by 4 image the rows read 7 7 0 0, then 7 7 1 1, so
    // the value changes in mid-row and at the row's end; the wide image has 4001 equal pixels
    // followed by 95 others in each row.
    const struct {
        const char* name;
        engine::Image image;
    } cases[] = {
        {"one pixel", Made(1, 1, [](int32_t, int32_t) { return 0x11223344u; })},
        {"one colour", Made(300, 20, [](int32_t, int32_t) { return 0u; })},
        {"no two alike",
         Made(70, 9, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x * 977 + y * 131); })},
        {"pairs and singles",
         Made(33, 7, [](int32_t x, int32_t y) { return static_cast<uint32_t>((x / 2) % 3 + y * (x % 5)); })},
        {"one column", Made(1, 50, [](int32_t, int32_t y) { return static_cast<uint32_t>(y / 3); })},
        {"a row alike ends where the next starts alike",
         Made(4, 4, [](int32_t x, int32_t y) { return static_cast<uint32_t>(x < 2 ? 7 : y); })},
        {"wide", Made(4096, 2, [](int32_t x, int32_t) { return x > 4000 ? 1u : 0xFF000000u; })},
    };
    for (const auto& [name, image] : cases) {
        SCOPED_TRACE(name);
        const engine::Image held = content::HeldAsRuns(image);
        EXPECT_TRUE(held.pixels.empty());
        EXPECT_EQ(held.width, image.width);
        EXPECT_EQ(held.height, image.height);
        ASSERT_TRUE(held.HasPixels());
        EXPECT_TRUE(held.WithPixels().pixels == image.pixels);
        // The buffer must have exactly the image's pixel count; even one pixel too many is refused
        // with false.
        std::vector<engine::Rgba8> wrongSize(image.pixels.size() + 1);
        EXPECT_FALSE(held.paint(wrongSize));
    }
}

TEST(CompactImage, ArtHeldAsRunsIsTheSameArt) {
    for (const content::ArtLibrary::Part part :
         {content::ArtLibrary::Part::Rest, content::ArtLibrary::Part::Home}) {
        const content::ArtLibrary pixels(24, part);
        const content::ArtLibrary runs(24, part, content::ArtLibrary::Holding::Runs);
        // The names must match in order as well as content. The loop then looks each one up in
        // both libraries, and Get throws on a name it does not know.
        ASSERT_EQ(runs.Names(), pixels.Names());
        for (const std::string& name : pixels.Names()) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(runs.Get(name).pixels.empty());
            EXPECT_TRUE(runs.Get(name).WithPixels().pixels == pixels.Get(name).pixels);
        }
    }
}
