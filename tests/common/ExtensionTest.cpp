// Scene helpers: search by name through a transform, replacing one scale component.
#include "common/Extension.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

using engine::SceneObject;

TEST(Extension, FindInChildrenThroughTransformsAndScaleX) {
    engine::HeadlessEngine headless;
    SceneObject* view = SceneObject::Create("BlockView");
    SceneObject* arrow = SceneObject::Create("HintArrowBackground", view);
    SceneObject* foreground = SceneObject::Create("Foreground", arrow);
    EXPECT_EQ(Extension::FindInChildren(view->GetTransform(), "Foreground"), &foreground->GetTransform());
    EXPECT_EQ(Extension::FindInChildren(*view, "HintArrowBackground"), arrow);
    EXPECT_EQ(Extension::FindInChildren(view->GetTransform(), "Ellectric"), nullptr);

    arrow->GetTransform().SetLocalScale({0.5f, 2.0f, 3.0f});
    Extension::SetLocalScaleX(arrow->GetTransform(), -0.5f);
    EXPECT_EQ(arrow->GetTransform().GetLocalScale(), (engine::Vector3{-0.5f, 2.0f, 3.0f}));
}
