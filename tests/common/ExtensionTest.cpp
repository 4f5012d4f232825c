// Scene helpers: search by name through a transform, replacing one scale component, alpha, and
// switching an interface group on and off.
#include "common/Extension.h"
#include "engine/input/PointerClickHandler.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

using engine::SceneObject;

// Checks the Extension helpers on a headless engine: the name search and the scale setter on a
// small tree of objects, the alpha setter on a sprite renderer and an image, and the group switch
// by its effect on touches. For the last, CountClicks sits on a button behind a blocker, so its
// count tells whether a simulated tap got past.
TEST(Extension, FindInChildrenThroughTransformsAndScaleX) {
    engine::HeadlessEngine headless;
    SceneObject* view = SceneObject::Create("BlockView");
    SceneObject* arrow = SceneObject::Create("HintArrowBackground", view);
    SceneObject* foreground = SceneObject::Create("Foreground", arrow);
    // Foreground lies two levels below the view, so a search of direct children alone would miss
    // it. Given a transform the helper answers with a transform, given an object with an object,
    // and an unknown name gives null.
    EXPECT_EQ(Extension::FindInChildren(view->GetTransform(), "Foreground"), &foreground->GetTransform());
    EXPECT_EQ(Extension::FindInChildren(*view, "HintArrowBackground"), arrow);
    EXPECT_EQ(Extension::FindInChildren(view->GetTransform(), "Ellectric"), nullptr);

    arrow->GetTransform().SetLocalScale({0.5f, 2.0f, 3.0f});
    // Three different starting values show that y and z are kept, and the negative one that the
    // sign survives.
    Extension::SetLocalScaleX(arrow->GetTransform(), -0.5f);
    EXPECT_EQ(arrow->GetTransform().GetLocalScale(), (engine::Vector3{-0.5f, 2.0f, 3.0f}));
}

namespace {
class CountClicks : public engine::Behaviour<CountClicks>, public engine::IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(const engine::PointerEventData& /*eventData*/) override { ++clicks; }
};
} // namespace

TEST(Extension, SetAlphaKeepsTheColour) {
    engine::HeadlessEngine headless;
    auto* renderer = SceneObject::Create("Block")->AddComponent<engine::SpriteRenderer>();
    renderer->color = {0.2f, 0.4f, 0.6f, 1.0f};
    Extension::SetAlpha(*renderer, 0.6f);
    EXPECT_EQ(renderer->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.6f}));
    auto* image = SceneObject::Create("Panel")->AddComponent<engine::UIImage>();
    image->color = {0.0f, 0.0f, 0.0f, 0.0f};
    Extension::SetAlpha(*image, 0.8203125f);
    EXPECT_EQ(image->color, (engine::Color{0.0f, 0.0f, 0.0f, 0.8203125f}));
}

TEST(Extension, SetActiveSwitchesABlockerBetweenCatchingAndPassingTouches) {
    engine::HeadlessEngine headless;
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    SceneObject* buttonObject = SceneObject::Create("PauseButton", canvas->GetSceneObject());
    buttonObject->AddComponent<engine::RectTransform>()->StretchToParent();
    buttonObject->AddComponent<engine::UIImage>();
    auto* button = buttonObject->AddComponent<CountClicks>();
    // Made after the button, under the same canvas and stretched alike, so it covers the button
    // and an active group takes the tap first.
    SceneObject* blocker = SceneObject::Create("Blocker", canvas->GetSceneObject());
    blocker->AddComponent<engine::RectTransform>()->StretchToParent();
    blocker->AddComponent<engine::UIImage>();
    auto* group = blocker->AddComponent<engine::CanvasGroup>();

    struct Case {
        bool active;
        bool changeAlpha;
        float alphaBefore;
        float alphaAfter;
        int clicks; // reaching the button behind
    };
    // The third row keeps alpha at 0.3 and still expects one click: passing touches on follows the
    // active flag, not how visible the group is.
    const Case cases[] = {{true, true, 0.3f, 1.0f, 0},
                          {false, true, 0.3f, 0.0f, 1},
                          {false, false, 0.3f, 0.3f, 1},
                          {true, false, 0.7f, 0.7f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.active << c.changeAlpha);
        // The rows share one group and one button, so both are reset; otherwise the click of the
        // second row would make the third count 2.
        group->alpha = c.alphaBefore;
        button->clicks = 0;
        Extension::SetActive(*group, c.active, c.changeAlpha);
        EXPECT_EQ(group->alpha, c.alphaAfter);
        EXPECT_EQ(group->interactable, c.active);
        headless.Tap({270.0f, 480.0f});
        EXPECT_EQ(button->clicks, c.clicks);
    }
}
