// A label's overflow rule on the headless back end: text larger than its rectangle is drawn at
// its size when left to overflow, and at the largest size that fits (clipped to the box) when
// it shrinks; text that fits keeps its size either way.
#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/headless/NullRenderBackend.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Drawn = platform::NullRenderBackend::DrawnText;

Drawn DrawnLabel(engine::HeadlessEngine& headless) {
    headless.StepFrame();
    const auto& drawn = headless.GetPlatform().NullRenderer().FrameTextRequests();
    EXPECT_EQ(drawn.size(), 1u);
    return drawn.empty() ? Drawn{} : drawn.front();
}

} // namespace

TEST(TextOverflow, ALongNumberShrinksToFitItsBoxAndAShortOneKeepsItsSize) {
    engine::HeadlessEngine headless; // 540 x 960: the 1080 x 1920 canvas at half scale
    auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::SceneObject* score = engine::SceneObject::Create("Score", canvas->GetSceneObject());
    score->AddComponent<engine::RectTransform>()->sizeDelta = {400, 100};
    auto* label = score->AddComponent<engine::Text>("", 80);
    const float boxWidth = 400.0f * canvas->GetScaleFactor();
    const auto fullSize = static_cast<int32_t>(80.0f * canvas->GetScaleFactor());
    const float glyph = platform::NullRenderBackend::GlyphWidthFactor;

    struct Case {
        std::string text;
        engine::TextOverflow overflow;
        bool shrunk;
    };
    for (const Case& c : {Case{"1234", engine::TextOverflow::Shrink, false},
                          Case{"123456789012345", engine::TextOverflow::Shrink, true},
                          Case{"123456789012345", engine::TextOverflow::Overflow, false},
                          Case{std::string(500, '9'), engine::TextOverflow::Shrink, true}}) {
        SCOPED_TRACE(c.text.substr(0, 20));
        label->text = c.text;
        label->overflow = c.overflow;
        const Drawn drawn = DrawnLabel(headless);
        EXPECT_EQ(drawn.text, c.text);
        const float width = static_cast<float>(c.text.size()) * static_cast<float>(drawn.pixelSize) * glyph;
        if (!c.shrunk) {
            EXPECT_EQ(drawn.pixelSize, fullSize);
            continue;
        }
        ASSERT_TRUE(drawn.clip.has_value());
        EXPECT_EQ(*drawn.clip, drawn.box); // nothing outside the box, even at one pixel
        EXPECT_GE(drawn.pixelSize, 1);
        if (drawn.pixelSize > 1) {
            EXPECT_LE(width, boxWidth);
            // The largest size that fits: one pixel more would not.
            EXPECT_GT(static_cast<float>(c.text.size()) * static_cast<float>(drawn.pixelSize + 1) * glyph,
                      boxWidth);
        }
    }
}
