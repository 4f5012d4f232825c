// The art's contact sheet: two-line labels, and one boxed sprite per image inside the sheet.
#include "content/art/ArtSheet.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using content::ArtSheet;

TEST(ArtSheet, LabelsPutTheLongNameBelowAndTheRestAbove) {
    // With two parts the first goes above and the second below. With three, the shape's name goes
    // below even from the middle, so the trailing 2 joins Electric above. A name without a slash
    // stays on one line.
    const std::pair<const char*, const char*> cases[] = {
        {"Block/Orange/Four_Square", "Block/Orange\nFour_Square"},
        {"Electric/Three_Square_Horizontal/2", "Electric/2\nThree_Square_Horizontal"},
        {"Medal/1", "Medal\n1"},
        {"Explosion/Ring", "Explosion\nRing"},
        {"White", "White"},
    };
    for (const auto& [name, label] : cases) {
        EXPECT_EQ(ArtSheet::Label(name), label) << name;
    }
}

TEST(ArtSheet, EverySpriteHasItsBoxAndLabelInsideTheSheetWithoutOverlap) {
    const content::ArtLibrary art(16);
    const content::SpriteLibrary sprites(art);
    // The sheet's size follows from the number of sprites alone, so it is known before anything is
    // built. The screen takes that size before Build, and a frame is stepped before rectangles are
    // read.
    const engine::PixelSize size = ArtSheet::Size(sprites.Names().size());
    engine::HeadlessEngine headless;
    headless.SetScreenSize(size);
    ArtSheet::Build(sprites);
    headless.StepFrame();

    const auto* canvas = engine::FindObjectOfType<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    std::set<std::pair<int32_t, int32_t>> corners;
    size_t labels = 0;
    size_t index = 0;
    for (engine::SceneObject* child : canvas->GetSceneObject()->GetChildren()) {
        const engine::UIRect rect = child->GetComponent<engine::RectTransform>()->GetCanvasRect();
        EXPECT_GE(rect.x, 0.0f);
        EXPECT_GE(rect.y, 0.0f);
        EXPECT_LE(rect.x + rect.width, static_cast<float>(size.width));
        EXPECT_LE(rect.y + rect.height, static_cast<float>(size.height));
        // Boxes and labels are both direct children of the canvas, and the Text component tells
        // them apart. Each kind has its own counter, so the order within a kind must follow Names,
        // but the two may be interleaved in any way.
        if (const auto* text = child->GetComponent<engine::Text>()) {
            ++labels;
            EXPECT_EQ(text->text, ArtSheet::Label(sprites.Names()[labels - 1]));
            continue;
        }
        // A box: its sprite inside it, of the library's next image, no larger than the box.
        ASSERT_LT(index, sprites.Names().size());
        // The insert reports false when a box with the same whole-pixel corner was seen before.
        EXPECT_TRUE(corners.insert({static_cast<int32_t>(rect.x), static_cast<int32_t>(rect.y)}).second)
            << "two boxes at one place";
        const engine::SceneObject* shown = child->GetChild(0);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetComponent<engine::UIImage>()->sprite, sprites.Get(sprites.Names()[index]));
        const engine::UIRect inner = shown->GetComponent<engine::RectTransform>()->GetCanvasRect();
        // The hundredth of a pixel absorbs float rounding where a sprite fills its box exactly.
        EXPECT_GE(inner.x, rect.x - 0.01f);
        EXPECT_LE(inner.x + inner.width, rect.x + rect.width + 0.01f);
        EXPECT_GE(inner.y, rect.y - 0.01f);
        EXPECT_LE(inner.y + inner.height, rect.y + rect.height + 0.01f);
        ++index;
    }
    // The loop only judges children that exist, so these two counts are what reveals a missing box
    // or label.
    EXPECT_EQ(index, sprites.Names().size());
    EXPECT_EQ(labels, sprites.Names().size());
}
