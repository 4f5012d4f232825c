// The procedural art judged by its content: block sprites clear outside their cells and opaque
// inside, hues that match the colour table, marks that tell the colours apart, the board's grid.
#include "content/art/ArtLibrary.h"
#include "content/art/BlockArt.h"
#include "content/art/BlockPalette.h"
#include "content/art/Paint.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

using content::ArtLibrary;

namespace {

// The library is built on the first call, not at program start, and lives until the program ends.
// Tests may therefore keep references into it, such as the images that Get returns.
const ArtLibrary& Art() {
    static const ArtLibrary art; // made once: every test reads the same library
    return art;
}

// The SquareCoordinate constructor is given the row first, so x and y change places between this
// parameter list and the call. Swapping them back would look up the cell mirrored across the
// diagonal.
bool Occupied(std::span<const SquareCoordinate> cells, int32_t x, int32_t y) {
    return std::find(cells.begin(), cells.end(), SquareCoordinate(y, x)) != cells.end();
}

// The two values start at opposite extremes so that the first pixel measured replaces them. They
// cover different areas on purpose: a maximum of 0 proves the whole cell clear, while a minimum of
// 255 proves the middle opaque without rounded corners or soft edges disturbing it.
struct CellAlpha {
    int32_t minimum = 255; // over the cell's inner area
    int32_t maximum = 0;   // over the whole cell
};

// Alpha of one cell of a board-scale image (cells counted from the bottom).
CellAlpha MeasureCell(const engine::Image& image, int32_t cellPixels, int32_t x, int32_t y) {
    const int32_t rows = image.height / cellPixels;
    // Image rows run down from the top but cells count up from the bottom, so the row is flipped.
    // With three rows of 16 pixels, cell y = 0 starts at pixel row 32 and y = 2 at pixel row 0.
    const int32_t top = (rows - 1 - y) * cellPixels;
    const int32_t left = x * cellPixels;
    // A quarter of the cell is left out on each side. With 16 pixels the inner area is pixels 4 to
    // 11 both ways, an 8 by 8 square.
    const int32_t margin = cellPixels / 4;
    CellAlpha alpha;
    for (int32_t py = 0; py < cellPixels; ++py) {
        for (int32_t px = 0; px < cellPixels; ++px) {
            const int32_t value = image.At(left + px, top + py).a;
            alpha.maximum = std::max(alpha.maximum, value);
            if (px >= margin && px < cellPixels - margin && py >= margin && py < cellPixels - margin) {
                alpha.minimum = std::min(alpha.minimum, value);
            }
        }
    }
    return alpha;
}

} // namespace

// For each shape the test derives the bounding box from the cells, lists the looks with a flag for
// opaque ones, and measures each look cell by cell. The same image must pass the size check first,
// because MeasureCell works out pixel positions from it.
TEST(BlockArt, EverySpriteIsClearOutsideItsCellsAndOpaqueInside) {
    const int32_t cellPixels = Art().CellPixels();
    for (int32_t shape = 0; shape < ArtLibrary::ShapeCount; ++shape) {
        const auto cells = ArtLibrary::ShapeCells(shape);
        int32_t columns = 0;
        int32_t rows = 0;
        for (const SquareCoordinate cell : cells) {
            // Coordinates start at 0, so the largest index plus one is the count: cells with x of
            // 0, 1 and 2 make three columns.
            columns = std::max(columns, cell.x + 1);
            rows = std::max(rows, cell.y + 1);
        }
        // The block of every colour and the game-over stone are opaque inside; the shadow, ghost
        // and electric looks are see-through, but all of them stay inside the cells.
        std::vector<std::pair<std::string, bool>> looks = {{ArtLibrary::GameOverName(shape), true},
                                                           {ArtLibrary::ShadowName(shape), false},
                                                           {ArtLibrary::GhostName(shape), false},
                                                           {ArtLibrary::ElectricName(shape, 0), false}};
        for (int32_t color = 0; color < content::ColorCount; ++color) {
            looks.emplace_back(ArtLibrary::BlockName(color, shape), true);
        }
        for (const auto& [name, opaque] : looks) {
            SCOPED_TRACE(name);
            const engine::Image& image = Art().Get(name);
            // A wrong size ends the test here instead of letting the loops below read pixels
            // beyond the image.
            ASSERT_EQ(image.width, columns * cellPixels);
            ASSERT_EQ(image.height, rows * cellPixels);
            for (int32_t y = 0; y < rows; ++y) {
                for (int32_t x = 0; x < columns; ++x) {
                    const CellAlpha alpha = MeasureCell(image, cellPixels, x, y);
                    if (!Occupied(cells, x, y)) {
                        // The maximum takes in the cell's whole area, so a single faint pixel
                        // spilling over from a neighbouring cell is enough to fail.
                        EXPECT_EQ(alpha.maximum, 0) << "empty cell " << x << "," << y;
                    } else if (opaque) {
                        EXPECT_EQ(alpha.minimum, 255) << "cell " << x << "," << y;
                    } else {
                        // A see-through look has no fixed alpha to compare with, so one visible
                        // pixel anywhere in the cell is enough.
                        EXPECT_GT(alpha.maximum, 0) << "cell " << x << "," << y;
                    }
                }
            }
            // Rounded corners: the outermost corner pixels of the bounding box are clear or
            // nearly so wherever a cell sits in that corner.
            const std::array<std::pair<int32_t, int32_t>, 4> corners = {
                {{0, 0}, {image.width - 1, 0}, {0, image.height - 1}, {image.width - 1, image.height - 1}}};
            for (const auto& [px, py] : corners) {
                // Corners without a cell have alpha 0 and pass too, so no Occupied check is
                // needed. The limit of 100 out of 255 leaves room for a smoothed edge.
                EXPECT_LT(image.At(px, py).a, 100) << "corner " << px << "," << py;
            }
        }
    }
}

TEST(BlockArt, ThreeSquareL3LeavesItsLowerLeftCellEmpty) {
    constexpr auto L3 = static_cast<int32_t>(BlockType::Three_Square_L_3);
    EXPECT_EQ(ArtLibrary::BlockName(2, L3),
              "Block/" + std::string(content::ColorNames[2]) + "/Three_Square_L_3");
    // This pins the shape's own data, with (0, 0) as the lower left cell; the checks below then
    // pin what is drawn from that data.
    EXPECT_FALSE(Occupied(ArtLibrary::ShapeCells(L3), 0, 0));
    const int32_t cellPixels = 16;
    // The block is drawn directly instead of being taken from the shared library, so the result is
    // checked at a cell size chosen here.
    const engine::Image image = content::BlockArt::Make(ArtLibrary::ShapeCells(L3), 2, cellPixels);
    EXPECT_EQ(MeasureCell(image, cellPixels, 0, 0).maximum, 0);
    for (const SquareCoordinate cell : ArtLibrary::ShapeCells(L3)) {
        EXPECT_EQ(MeasureCell(image, cellPixels, cell.x, cell.y).minimum, 255);
    }
}

TEST(BlockArt, NormalColoursKeepTheHuesOfTheColourTable) {
    // The display colours of colour indexes 0 to 4 as the game's colour table gives them.
    const std::array<engine::Color, 5> table = {{
        {0.8509804f, 0.0f, 0.02352941f, 1.0f},
        {0.0f, 0.7843137f, 1.0f, 1.0f},
        {0.0f, 0.5647059f, 0.01154211f, 1.0f},
        {1.0f, 0.5137255f, 0.8784314f, 1.0f},
        {0.7019608f, 0.4196078f, 0.0f, 1.0f},
    }};
    for (int32_t color = 0; color < 5; ++color) {
        // The expected hue goes through the same HueOf as the pixels, so both sides of the
        // comparison are in the same degrees.
        const float expected =
            content::paint::HueOf(content::paint::FromColor(table[static_cast<size_t>(color)]));
        for (const int32_t shape : {0, 4, 8}) {
            SCOPED_TRACE(ArtLibrary::BlockName(color, shape));
            // Histogram of hue over the opaque, coloured pixels in 10-degree bins.
            std::array<int32_t, 36> bins{};
            for (const engine::Rgba8 pixel : Art().Get(ArtLibrary::BlockName(color, shape)).pixels) {
                const content::paint::Rgba rgba = content::paint::FromRgba8(pixel);
                // Half-clear edge pixels and nearly grey ones are left out, because the hue of a
                // greyish pixel swings widely with tiny changes in its channels.
                if (pixel.a == 255 && content::paint::SaturationOf(rgba) > 0.25f) {
                    // The remainder folds a hue of exactly 360 back to bin 0, where 36 would lie
                    // past the end of the array.
                    ++bins[static_cast<size_t>(content::paint::HueOf(rgba) / 10.0f) % 36];
                }
            }
            const auto dominant = std::max_element(bins.begin(), bins.end()) - bins.begin();
            // Adding 5 takes the middle of the bin: bin 19 covers 190 to 200 degrees and stands
            // for 195. The true hue can be 5 degrees from that, which uses up part of the 12
            // degrees allowed below.
            const float dominantHue = static_cast<float>(dominant) * 10.0f + 5.0f;
            // Hue is a circle, so the difference is taken the short way round. A dominant 355
            // against an expected 3 gives 352, which remainder turns into -8, a distance of 8
            // rather than 352.
            const float difference = std::fabs(std::remainder(dominantHue - expected, 360.0f));
            EXPECT_LE(difference, 12.0f) << "dominant hue " << dominantHue << ", table hue " << expected;
        }
    }
}

TEST(BlockArt, MarksTellEveryColourApartWithoutItsHue) {
    // A player who cannot see hue still sees the light mark in each cell: the sets of pixels much
    // lighter than the cell's body must differ clearly between any two colours.
    std::vector<std::vector<bool>> marks;
    for (int32_t color = 0; color < content::ColorCount; ++color) {
        const engine::Image& image = Art().Get(ArtLibrary::BlockName(color, 0));
        // This one pixel stands for the cell's body, and each mark is measured against it. It must
        // lie on plain body colour: a light mark drawn over this point would raise the reference
        // and hide the mark from the test.
        const engine::Rgba8 body = image.At(image.width / 5, image.height / 2);
        const auto luma = [](engine::Rgba8 p) { return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b; };
        std::vector<bool> mark;
        for (const engine::Rgba8 pixel : image.pixels) {
            // One flag is stored per pixel in image order, so equal indexes in two marks mean the
            // same position. The weights of luma add up to 1, which makes 40 a step on a scale of
            // 0 to 255.
            mark.push_back(luma(pixel) > luma(body) + 40.0f);
        }
        marks.push_back(std::move(mark));
    }
    for (size_t a = 0; a < marks.size(); ++a) {
        const auto count = std::count(marks[a].begin(), marks[a].end(), true);
        // The limits here and below are pixel counts, not fractions, so they depend on the cell
        // size of the shared library.
        EXPECT_GT(count, 40) << "colour " << a << " has no visible mark";
        for (size_t b = a + 1; b < marks.size(); ++b) {
            int32_t different = 0;
            for (size_t i = 0; i < marks[a].size(); ++i) {
                // Counts the positions where exactly one of the two marks is light. Both images
                // show shape 0 and so have the same size, which keeps the index valid for the
                // second mark.
                different += marks[a][i] != marks[b][i] ? 1 : 0;
            }
            EXPECT_GT(different, 60) << "colours " << a << " and " << b << " have the same mark";
        }
    }
}

TEST(BlockArt, RainbowBlocksSpanTheHues) {
    for (const int32_t shape : {0, 3, 8}) {
        std::set<int32_t> sextants;
        for (const engine::Rgba8 pixel :
             Art().Get(ArtLibrary::BlockName(content::RainbowColorIndex, shape)).pixels) {
            const content::paint::Rgba rgba = content::paint::FromRgba8(pixel);
            if (pixel.a == 255 && content::paint::SaturationOf(rgba) > 0.4f) {
                // Hues are sorted into six sectors of 60 degrees, so 200 falls in sector 3, and
                // the remainder folds 360 back to 0. The set keeps each sector once however many
                // pixels hit it, and the check below lets one sector be absent.
                sextants.insert(static_cast<int32_t>(content::paint::HueOf(rgba) / 60.0f) % 6);
            }
        }
        EXPECT_GE(sextants.size(), 5u) << BlockTypeName(static_cast<BlockType>(shape));
    }
}

TEST(ArtLibrary, BoardBackgroundHasAHollowForEverySquare) {
    const engine::Image& board = Art().Get("BoardBackground");
    const int32_t cell = Art().CellPixels();
    ASSERT_EQ(board.width, ArtLibrary::BoardColumns * cell);
    ASSERT_EQ(board.height, ArtLibrary::BoardRows * cell);
    const auto luma = [](engine::Rgba8 p) { return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b; };
    for (int32_t row = 0; row < ArtLibrary::BoardRows; ++row) {
        for (int32_t column = 0; column < ArtLibrary::BoardColumns; ++column) {
            const int32_t left = column * cell;
            const int32_t top = row * cell;
            const engine::Rgba8 center = board.At(left + cell / 2, top + cell / 2);
            // The last pixel row of the square at its middle column: with a cell of 16, the centre
            // is at offset (8, 8) and this point at (8, 15). The hollow has to be darker than this
            // line by more than 8 steps of luma.
            const engine::Rgba8 gap = board.At(left + cell / 2, top + cell - 1); // between two squares
            EXPECT_EQ(center.a > 200, true);
            EXPECT_LT(luma(center) + 8.0f, luma(gap)) << "square " << column << "," << row;
        }
    }
}

TEST(ArtLibrary, EveryImageIsNamedDrawnAndFound) {
    const auto& names = Art().Names();
    // The set drops repeats, so it is smaller than the list as soon as two images share a name.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a name is used twice";
    for (const std::string& name : names) {
        const engine::Image& image = Art().Get(name);
        ASSERT_GT(image.width, 0) << name;
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(image.width) * image.height) << name;
        const auto visible =
            std::count_if(image.pixels.begin(), image.pixels.end(), [](engine::Rgba8 p) { return p.a > 0; });
        EXPECT_GT(visible, 0) << name << " is empty";
        // Comparing addresses shows that Find and Get lead to the same stored image and not to
        // equal copies.
        EXPECT_EQ(Art().Find(name).get(), &image);
    }
    for (int32_t shape = 0; shape < ArtLibrary::ShapeCount; ++shape) {
        EXPECT_NE(Art().Find(ArtLibrary::GhostName(shape)), nullptr);
        EXPECT_NE(Art().Get(ArtLibrary::ElectricName(shape, 0)).pixels,
                  Art().Get(ArtLibrary::ElectricName(shape, 1)).pixels)
            << "electric frames of shape " << shape << " are alike";
    }
    for (int32_t color = 0; color < content::ColorCount; ++color) {
        EXPECT_NE(Art().Find(ArtLibrary::SparkName(color)), nullptr);
        EXPECT_NE(Art().Find(ArtLibrary::ShardName(color)), nullptr);
    }
    // These names are written out in full, with no helper to build them, so renaming one of the
    // images means changing this list as well.
    for (const char* name : {"HintSquare", "HintArrow", "HintArrowBackground", "WarningLayer", "Backdrop",
                             "Panel", "Switch/MusicOn", "Switch/MusicOff", "Switch/SoundOn",
                             "Switch/SoundOff", "Medal/1", "Medal/2", "Medal/3"}) {
        EXPECT_NE(Art().Find(name), nullptr) << name;
    }
    // ShapeCount is one past the last valid shape and -1 one before the first, so both ends of the
    // range are tried. For unknown names the two lookups differ: Find answers with null, Get
    // throws.
    EXPECT_THROW((void)ArtLibrary::ShapeCells(ArtLibrary::ShapeCount), std::out_of_range);
    EXPECT_THROW((void)ArtLibrary::BlockName(0, -1), std::out_of_range);
    EXPECT_EQ(Art().Find("NoSuchImage"), nullptr);
    EXPECT_THROW((void)Art().Get("NoSuchImage"), std::out_of_range);
}
