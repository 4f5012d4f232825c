// The sprites made from the art: one per image, sharing it, centred, and sized so that every
// board-scale look covers exactly its squares on the board.
#include "content/art/SpriteLibrary.h"

#include "board/BlockShapes.h"
#include "board/types/BoardDefinition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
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

namespace {

// A sprite's own pixels, read from its page (made again, once, if the page keeps none).
// A page's pixels as first handed over, asked for once.
const engine::Image& PageOf(const std::shared_ptr<const engine::Image>& page) {
    static std::map<std::shared_ptr<const engine::Image>, engine::Image> pages;
    auto found = pages.find(page);
    if (found == pages.end()) {
        found = pages.emplace(page, page->WithPixels()).first;
    }
    return found->second;
}

engine::Image PixelsOf(const engine::Sprite& sprite) {
    const engine::Image& page = PageOf(sprite.GetImage());
    const engine::PixelRect rect = sprite.GetRect();
    engine::Image image(static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height));
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            image.At(x, y) = page.At(static_cast<int32_t>(rect.x) + x, static_cast<int32_t>(rect.y) + y);
        }
    }
    return image;
}

} // namespace

TEST(SpriteLibrary, MadeHomeFirstItShowsTheHomeArtAtOnceAndTheRestAfterwardsAllAsIfMadeWhole) {
    constexpr int32_t Cell = 24;
    const std::shared_ptr<SpriteLibrary> parts = SpriteLibrary::HomeFirst(Cell);
    // The home screen's sprites are there without the rest being made or even started.
    const ArtLibrary home(Cell, ArtLibrary::Part::Home);
    ASSERT_FALSE(home.Names().empty());
    for (const std::string& name : home.Names()) {
        EXPECT_NE(parts->Find(name), nullptr) << name;
    }
    EXPECT_NE(parts->Find("Backdrop"), nullptr);
    EXPECT_NE(parts->Find(ArtLibrary::BlockName(5, static_cast<int32_t>(BlockType::Four_Square))), nullptr);
    EXPECT_FALSE(parts->IsComplete());
    // Asked for, a sprite of the rest is waited for.
    EXPECT_NE(parts->Find(ArtLibrary::ShadowName(0)), nullptr);
    EXPECT_TRUE(parts->IsComplete());

    const ArtLibrary whole(Cell);
    const SpriteLibrary reference(whole);
    std::vector<std::string> names = parts->Names();
    std::vector<std::string> expected = whole.Names();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(names, expected);
    for (const std::string& name : whole.Names()) {
        SCOPED_TRACE(name);
        const engine::Sprite& made = *parts->Get(name);
        const engine::Sprite& wanted = *reference.Get(name);
        EXPECT_EQ(made.GetPixelsPerUnit(), wanted.GetPixelsPerUnit());
        EXPECT_EQ(made.GetPivot(), wanted.GetPivot());
        const engine::Image pixels = PixelsOf(made);
        EXPECT_TRUE(pixels.width == whole.Get(name).width && pixels.pixels == whole.Get(name).pixels);
    }
    // Each page as handed over (the rest's from the runs they were held in) is the page packed
    // afresh, its padding included.
    for (const std::shared_ptr<const engine::Image>& page : parts->Pages()) {
        EXPECT_TRUE(PageOf(page).pixels == page->WithPixels().pixels) << page->width << "x" << page->height;
    }
    // The board-scale images share no page with the interface's in the rest, so art made again
    // at another size can drop theirs whole.
    for (const std::string& name : whole.Names()) {
        if (home.Find(name) != nullptr) {
            continue;
        }
        for (const std::string& other : whole.Names()) {
            if (home.Find(other) == nullptr && whole.IsBoardScale(name) != whole.IsBoardScale(other)) {
                ASSERT_NE(parts->Get(name)->GetImage(), parts->Get(other)->GetImage())
                    << name << " " << other;
            }
        }
    }
}

TEST(SpriteLibrary, AdoptedBoardArtMadeAgainShowsTheNewPixelsAtTheSameWorldSize) {
    const std::shared_ptr<SpriteLibrary> sprites = SpriteLibrary::HomeFirst(24);
    sprites->MakeRest();
    const ArtLibrary before(24);
    // The sprites the scenes hold: the same objects must show the new art.
    std::map<std::string, engine::SpritePtr> held;
    std::map<std::string, engine::Vector2> sizes;
    for (const std::string& name : before.Names()) {
        held[name] = sprites->Get(name);
        sizes[name] = held[name]->GetWorldSize();
    }
    const ArtLibrary home(8, ArtLibrary::Part::Home);
    const std::set<const engine::Image*> oldBoardPages = [&] {
        // The rest's board-scale pages (the home screen's page holds its interface too).
        std::set<const engine::Image*> pages;
        for (const std::string& name : before.Names()) {
            if (before.IsBoardScale(name) && home.Find(name) == nullptr) {
                pages.insert(held[name]->GetImage().get());
            }
        }
        return pages;
    }();

    SpriteLibrary::Remade remade(48);
    sprites->Adopt(std::move(remade), nullptr);
    EXPECT_EQ(sprites->CellPixels(), 48);
    const ArtLibrary after(48);
    for (const std::string& name : after.Names()) {
        SCOPED_TRACE(name);
        const engine::SpritePtr& sprite = sprites->Get(name);
        ASSERT_EQ(sprite, held[name]) << "the same sprite, retargeted";
        const engine::Image pixels = PixelsOf(*sprite);
        const engine::Image& wanted = (after.IsBoardScale(name) ? after : before).Get(name);
        EXPECT_TRUE(pixels.width == wanted.width && pixels.height == wanted.height &&
                    pixels.pixels == wanted.pixels);
        EXPECT_EQ(sprite->GetPixelsPerUnit(),
                  (after.IsBoardScale(name) ? after : before).PixelsPerUnitOf(name));
        // At most a pixel of rounding in the images' sizes.
        const float slack = 1.0f / sprite->GetPixelsPerUnit() + 1.0f / before.PixelsPerUnitOf(name);
        EXPECT_NEAR(sprite->GetWorldSize().x, sizes[name].x, slack);
        EXPECT_NEAR(sprite->GetWorldSize().y, sizes[name].y, slack);
    }
    // The board pages of the start are gone: only pages some sprite samples are kept.
    std::set<const engine::Image*> sampled;
    for (const std::string& name : sprites->Names()) {
        sampled.insert(sprites->Get(name)->GetImage().get());
    }
    ASSERT_EQ(sampled.size(), sprites->Pages().size());
    for (const auto& page : sprites->Pages()) {
        EXPECT_TRUE(sampled.contains(page.get()));
        EXPECT_FALSE(oldBoardPages.contains(page.get()));
    }
}
