// The sprites made from the art: one per image, sharing it, centred, and sized so that every
// board-scale look covers exactly its squares on the board.
#include "content/SpriteLibrary.h"

#include "board/BlockShapes.h"
#include "board/BoardDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using content::ArtLibrary;
using content::SpriteLibrary;

TEST(SpriteLibrary, EveryImageBecomesACentredSpriteSizedInBoardSquares) {
    const ArtLibrary art(32); // a small library: the sizes in world units do not depend on it
    const SpriteLibrary sprites(art);
    ASSERT_EQ(sprites.Names(), art.Names());
    for (const std::string& name : art.Names()) {
        SCOPED_TRACE(name);
        const engine::SpritePtr& sprite = sprites.Get(name);
        // The sprite's region of its atlas page holds exactly the image's pixels.
        const engine::Image& image = art.Get(name);
        const engine::PixelRect rect = sprite->GetRect();
        ASSERT_EQ(rect.width, static_cast<float>(image.width));
        ASSERT_EQ(rect.height, static_cast<float>(image.height));
        const engine::Image& page = *sprite->GetImage();
        bool same = true;
        for (int32_t y = 0; y < image.height && same; ++y) {
            for (int32_t x = 0; x < image.width && same; ++x) {
                same = page.At(static_cast<int32_t>(rect.x) + x, static_cast<int32_t>(rect.y) + y) ==
                       image.At(x, y);
            }
        }
        EXPECT_TRUE(same);
        EXPECT_EQ(sprite->GetPivot(), (engine::Vector2{0.5f, 0.5f}));
        EXPECT_EQ(sprite->GetName(), name);
    }
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    // Board-scale looks, whatever their pixels: a block is its shape's columns and rows of squares.
    for (int32_t shape = 0; shape < ArtLibrary::ShapeCount; ++shape) {
        const auto type = static_cast<BlockType>(shape);
        int32_t rows = 0;
        for (const SquareCoordinate cell : GetBlockShape(type).cells) {
            rows = std::max(rows, cell.y + 1);
        }
        for (int32_t color = 0; color < 6; ++color) {
            const engine::Vector2 size = sprites.Block(color, type)->GetWorldSize();
            EXPECT_NEAR(size.x, GetBlockShape(type).columnsCount * Square, 1e-4f) << BlockTypeName(type);
            EXPECT_NEAR(size.y, rows * Square, 1e-4f) << BlockTypeName(type);
        }
    }
    const struct {
        const char* name;
        float columns;
        float rows;
    } whole[] = {{"BoardBackground", 8, 14}, {"WarningLayer", 8, 14}, {"HintSquare", 1, 1}};
    for (const auto& [name, columns, rows] : whole) {
        const engine::Vector2 size = sprites.Get(name)->GetWorldSize();
        EXPECT_NEAR(size.x, columns * Square, 1e-4f) << name;
        EXPECT_NEAR(size.y, rows * Square, 1e-4f) << name;
    }
    // Every sprite of a scene samples one texture, so the whole library fits one page or two.
    EXPECT_LE(sprites.Pages().size(), 2u);
    EXPECT_EQ(sprites.Find("NoSuchImage"), nullptr);
    EXPECT_THROW((void)sprites.Get("NoSuchImage"), std::out_of_range);
}

TEST(SpriteLibrary, TakenArtLeavesPagesWithoutPixelsThatHandOverOnceThenAreMadeAlike) {
    const ArtLibrary reference(24);
    const SpriteLibrary kept(reference);
    const SpriteLibrary taken{ArtLibrary(24)};
    ASSERT_EQ(taken.Pages().size(), kept.Pages().size());
    for (size_t index = 0; index < taken.Pages().size(); ++index) {
        SCOPED_TRACE(index);
        const engine::Image& page = *taken.Pages()[index];
        EXPECT_TRUE(page.pixels.empty()) << "the back end's texture is the one copy";
        ASSERT_TRUE(page.HasPixels());
        EXPECT_EQ(page.width, kept.Pages()[index]->width);
        EXPECT_EQ(page.height, kept.Pages()[index]->height);
        // The packed pixels are handed over the first time; after that (a lost device) the same
        // pixels are made again from the art.
        const std::vector<engine::Rgba8> first = page.remake();
        const std::vector<engine::Rgba8> again = page.remake();
        EXPECT_TRUE(first == kept.Pages()[index]->pixels);
        EXPECT_TRUE(again == first);
    }
    for (const std::string& name : taken.Names()) {
        EXPECT_EQ(taken.Get(name)->GetRect(), kept.Get(name)->GetRect()) << name;
    }
}
