// Pop-ups on a scene: templates from the scene data, the darkening panels and their fades, the
// two stacks, closing with and without a closing animation, closing the topmost from a control,
// and pop-ups and their buttons pressed through the scripted pointer.
#include "framework/BaseScene.h"

#include "engine/animation/Animator.h"
#include "framework/NormalButton.h"
#include "support/InterfaceFixture.h"

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector2;

namespace {

// Made from the fixture's template, this type counts how often it is initialised. That tells a
// reopening of the same object apart from the making of a new one.
class TestPopUp : public engine::Behaviour<TestPopUp, PopUp> {
public:
    // Expected to be 1 after the first opening and 2 after the second, so Init runs again each
    // time the one object is opened.
    int inits = 0;
    // Calls the base Init first, so the pop-up is set up as usual and the count is the only
    // addition.
    void Init(BaseScene& scene) override {
        PopUp::Init(scene);
        ++inits;
    }
};
// A second type, which the fixture does not register with the scene. Opening it by type alone
// fails until a test calls SetPopup; the other tests pass the object to open instead.
class OtherPopUp : public engine::Behaviour<OtherPopUp, PopUp> {};

// A scene controller as the game and home scenes make theirs.
class DerivedScene : public engine::Behaviour<DerivedScene, BaseScene> {
public:
    // Counts runs of the override below, to show that a derived controller's own Awake is called,
    // and only once.
    int awoken = 0;

protected:
    void Awake() override {
        // The override replaces the base method, so the base must be called explicitly; the last
        // test expects this controller to become BaseScene::Instance().
        BaseScene::Awake();
        ++awoken;
    }
};

// Each test starts with a scene controller and one registered template, whose pop-ups are placed
// under the canvas. The template has no Animator, so a TestPopUp takes the closing path that hides
// at once; a test that needs the delayed path adds an Animator to an object of its own.
class BaseSceneTest : public InterfaceFixture {
protected:
    BaseSceneTest() {
        scene = SceneObject::Create("SceneController")->AddComponent<BaseScene>();
        popUpTemplate = SceneObject::CreateTemplate("PausePopUp");
        popUpTemplate->AddComponent<engine::RectTransform>()->sizeDelta = {800.0f, 1000.0f};
        popUpTemplate->AddComponent<engine::UIImage>();
        popUpTemplate->AddComponent<TestPopUp>();
        scene->SetPopupTemplate<TestPopUp>(*popUpTemplate, *canvas);
    }

    // A pop-up object already in the scene, closed.
    template <class T = OtherPopUp>
    SceneObject* ScenePopUp(const std::string& name) {
        // Centred at (540, 960), the point where the button test also puts and taps its close
        // button.
        SceneObject* object = Element(name, canvas, {540.0f, 960.0f}, {700.0f, 700.0f});
        object->AddComponent<T>();
        // Deactivated only after the component is added, so the test begins with a complete pop-up
        // that is merely hidden.
        object->SetActive(false);
        return object;
    }

    // Names in sibling order, which is also drawing order, so one comparison checks both what
    // exists and what lies above what. Objects already asked to be destroyed are skipped, since
    // they can still be listed as children until the destruction is carried out.
    [[nodiscard]] std::vector<std::string> CanvasChildren() const {
        std::vector<std::string> names;
        for (const SceneObject* child : canvas->GetChildren()) {
            if (!child->IsDestroyRequested()) {
                names.push_back(child->GetName());
            }
        }
        return names;
    }

    BaseScene* scene = nullptr;
    SceneObject* popUpTemplate = nullptr;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(BaseSceneTest, OpensThePopUpOfATypeFromItsTemplateOnceAndTheSameObjectAfter) {
    EXPECT_EQ(&BaseScene::Instance(), scene);
    TestPopUp* seen = nullptr;
    // The callback hands over the component that was opened, which is how the test gets hold of an
    // object it did not create itself.
    ASSERT_TRUE(scene->OpenPopup<TestPopUp>(true, [&](TestPopUp& popUp) { seen = &popUp; }));
    ASSERT_NE(seen, nullptr);
    SceneObject* popUp = seen->GetSceneObject();
    EXPECT_EQ(popUp->GetParent(), canvas);
    EXPECT_TRUE(popUp->ActiveSelf());
    EXPECT_TRUE(seen->IsOpen());
    EXPECT_EQ(seen->parentScene, scene);
    EXPECT_EQ(seen->GetLayoutRect(), popUp->GetComponent<engine::RectTransform>());
    EXPECT_EQ(seen->GetAnimator(), nullptr);
    EXPECT_EQ(seen->inits, 1);
    EXPECT_EQ(CanvasChildren(), (Names{"FaderPanel", "PausePopUp"})) << "the pop-up drawn above its panel";
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    EXPECT_EQ(scene->currentPopups.back(), popUp);

    seen->Close();
    EXPECT_FALSE(popUp->ActiveSelf()) << "without an animation controller: hidden at once";
    EXPECT_TRUE(scene->currentPopups.empty());
    // Closing empties the pop-up stack at once but leaves the panel fading; half a second is well
    // beyond its 0.2 s fade.
    headless.StepSeconds(0.5);
    EXPECT_EQ(CanvasChildren(), (Names{"PausePopUp"})) << "the panel is gone, the pop-up stays";

    ASSERT_TRUE(scene->OpenPopup<TestPopUp>(false));
    EXPECT_EQ(scene->GetPopup<TestPopUp>()->GetSceneObject(), popUp) << "opened again by the same object";
    EXPECT_EQ(scene->GetPopup<TestPopUp>()->inits, 2);
    EXPECT_EQ(CanvasChildren(), (Names{"PausePopUp"})) << "no panel without fadeBackground";
}

TEST_F(BaseSceneTest, AnUnknownPopUpTypeOpensNothing) {
    // The failed opening by type is reported on stderr, so the output is captured both to check it
    // and to keep it out of the test log.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene->OpenPopup<OtherPopUp>(true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("pop-up"), std::string::npos);
    EXPECT_FALSE(scene->OpenPopup<OtherPopUp>(true, nullptr));
    SceneObject* plain = Element("NotAPopUp", canvas, {540.0f, 960.0f});
    // The object exists but has no OtherPopUp component, which must be refused just like a null
    // one.
    EXPECT_FALSE(scene->OpenPopup<OtherPopUp>(true, plain));
    // A refused opening must leave no trace: a panel created before the check would show here or
    // as a FaderPanel among the canvas's children.
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(scene->currentPanels.empty());
    EXPECT_EQ(CanvasChildren(), (Names{"NotAPopUp"}));
}

TEST_F(BaseSceneTest, FadeInDarkensThePanelToExactlyItsAlphaAndNeverMore) {
    ASSERT_TRUE(scene->OpenPopup<TestPopUp>(true));
    // The panel is child 0 because it lies beneath its pop-up. No frame has been stepped yet, so
    // the fade is still at alpha 0.
    const auto* panel = canvas->GetChild(0)->GetComponent<engine::UIImage>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->color, (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
    std::vector<float> alphas;
    for (int frame = 0; frame < 30; ++frame) {
        headless.StepFrame();
        alphas.push_back(panel->color.a);
    }
    for (size_t i = 1; i < alphas.size(); ++i) {
        EXPECT_GE(alphas[i], alphas[i - 1]);
        EXPECT_LE(alphas[i], BaseScene::PanelAlpha);
    }
    // Exact comparison is sound here: 0.8203125 is 105/128, which a float holds without rounding.
    EXPECT_EQ(alphas.back(), 0.8203125f);
    EXPECT_EQ(panel->color.r + panel->color.g + panel->color.b, 0.0f) << "black";
    // 0.2 s at 60 frames a second: 12 steps, give or take the frame the sum reaches 1.
    const auto firstFull = std::find(alphas.begin(), alphas.end(), 0.8203125f) - alphas.begin();
    // Index 0 holds the alpha after the first step, so twelve steps end at index 11. Index 12
    // allows one more frame when the rounded sum falls just short of 1. If the value were missing,
    // the index would be 30 and the upper bound would fail.
    EXPECT_GE(firstFull, 11);
    EXPECT_LE(firstFull, 12);
    EXPECT_NEAR(alphas[0], 0.8203125f / 12.0f, 1e-5f);
}

TEST_F(BaseSceneTest, FadesRunOnTheImagesTheyAreGivenFromTheirAlphaAtTheStart) {
    struct Case {
        bool fadeIn;
        float startAlpha;
        float time;
        float afterSixFrames; // 0.1 s
    };
    // The fades are linear from the starting alpha. Six frames are 0.1 s, half of a 0.2 s fade but
    // a quarter of a 0.4 s one: 0.8 falls to 0.4 in the first and to 0.6 in the second.
    const Case cases[] = {
        {true, 0.5f, 0.2f, 0.5f + (0.8203125f - 0.5f) * 0.5f},
        {true, 1.0f, 0.2f, 1.0f - (1.0f - 0.8203125f) * 0.5f}, // a brighter panel comes down to it
        {false, 0.8f, 0.2f, 0.4f},
        {false, 0.8f, 0.4f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fadeIn << " " << c.startAlpha << " " << c.time);
        auto* image = Element("Image", canvas, {100.0f, 100.0f})->GetComponent<engine::UIImage>();
        // Three different non-zero colour values, so a fade that wrote black along with the alpha
        // would be noticed.
        image->color = {0.2f, 0.3f, 0.4f, c.startAlpha};
        bool completed = false;
        scene->StartRoutine(c.fadeIn ? scene->FadeIn(image, c.time)
                                     : scene->FadeOut(image, c.time, [&] { completed = true; }));
        headless.StepFrames(6);
        EXPECT_NEAR(image->color.a, c.afterSixFrames, 1e-4f);
        EXPECT_EQ(image->color.r, 0.2f) << "only the alpha changes";
        // With the six frames before, this runs 0.1 s past the end of the fade, so the callback
        // has run before the local flag it refers to goes out of scope.
        headless.StepSeconds(c.time);
        if (c.fadeIn) {
            EXPECT_EQ(image->color.a, 0.8203125f);
        } else {
            EXPECT_TRUE(completed);
            // The bound leaves room for a remainder: from 0.8 it is 0.16, while one step of twelve
            // is about 0.067.
            EXPECT_LT(image->color.a, c.startAlpha * 0.2f) << "the last step is not reset to 0";
        }
    }
}

TEST_F(BaseSceneTest, ClosingTheTopOfTwoPopUpsFadesOutAndDestroysOnlyItsPanel) {
    SceneObject* second = ScenePopUp("RankPopUp");
    ASSERT_TRUE(scene->OpenPopup<TestPopUp>(true));
    headless.StepSeconds(0.5);
    ASSERT_TRUE(scene->OpenPopup<OtherPopUp>(true, second));
    headless.StepSeconds(0.5);
    EXPECT_EQ(CanvasChildren(), (Names{"FaderPanel", "PausePopUp", "FaderPanel", "RankPopUp"}));
    ASSERT_EQ(scene->currentPanels.size(), 2u);
    // Handles are copied before closing, because closing takes the entry off the stack and the
    // test must still see the panel fade. A handle turns false once its object is destroyed, where
    // a plain pointer would dangle.
    const engine::Handle<SceneObject> bottomPanel = scene->currentPanels[0];
    const engine::Handle<SceneObject> topPanel = scene->currentPanels[1];
    ASSERT_EQ(topPanel.Get(), canvas->GetChild(2));

    second->GetComponent<OtherPopUp>()->Close();
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(scene->currentPopups.size(), 1u);
    EXPECT_EQ(scene->currentPanels.size(), 1u);
    // Halfway through the 0.2 s fade, so half the alpha is left, about 0.41. The next step brings
    // the total to 0.25 s, past the end.
    headless.StepSeconds(0.1);
    ASSERT_TRUE(topPanel);
    EXPECT_NEAR(topPanel->GetComponent<engine::UIImage>()->color.a, 0.8203125f * 0.5f, 1e-4f);
    headless.StepSeconds(0.15);
    EXPECT_FALSE(topPanel) << "the top panel is destroyed after its fade";
    ASSERT_TRUE(bottomPanel);
    EXPECT_EQ(bottomPanel->GetComponent<engine::UIImage>()->color.a, 0.8203125f);
    EXPECT_EQ(CanvasChildren(), (Names{"FaderPanel", "PausePopUp", "RankPopUp"}));
    EXPECT_TRUE(scene->GetPopup<TestPopUp>()->GetSceneObject()->ActiveSelf());
}

TEST_F(BaseSceneTest, APopUpWithAnAnimationControllerHidesHalfASecondAfterItsCloseTrigger) {
    SceneObject* popUp = ScenePopUp<OtherPopUp>("Animated");
    // The Animator is what selects the delayed closing: Close sets a trigger and leaves the object
    // active while the animation plays.
    auto* animator = popUp->AddComponent<engine::Animator>();
    int closed = 0;
    auto* component = popUp->GetComponent<OtherPopUp>();
    component->onClose.AddListener([&] { ++closed; });
    int opened = 0;
    component->onOpen.AddListener([&] { ++opened; });
    ASSERT_TRUE(scene->OpenPopup<OtherPopUp>(true, popUp));
    EXPECT_EQ(opened, 1);
    component->Close();
    EXPECT_TRUE(animator->IsTriggerSet(PopUp::CloseTriggerParameter));
    EXPECT_TRUE(scene->currentPopups.empty()) << "the stacks are popped at once";
    headless.StepSeconds(0.45);
    EXPECT_TRUE(popUp->ActiveSelf());
    // onClose is tied to the hiding, not to the call of Close, so listeners hear nothing during
    // the delay.
    EXPECT_EQ(closed, 0);
    headless.StepSeconds(0.05); // hidePopUpDelayTime: 0.5 s
    EXPECT_FALSE(popUp->ActiveSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(BaseSceneTest, CloseTopmostPopupClosesTheTopThroughItsOwnCloseAndWithNoneOpenDoesNothing) {
    scene->CloseTopmostPopup(); // nothing open: nothing happens
    EXPECT_TRUE(scene->currentPopups.empty());

    SceneObject* second = ScenePopUp("RankPopUp");
    int closed = 0;
    // The listener shows that the scene closes a pop-up through the pop-up's own Close, rather
    // than just hiding the object.
    second->GetComponent<OtherPopUp>()->onClose.AddListener([&] { ++closed; });
    ASSERT_TRUE(scene->OpenPopup<TestPopUp>(true));
    ASSERT_TRUE(scene->OpenPopup<OtherPopUp>(true, second));
    scene->CloseTopmostPopup();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(second->ActiveSelf());
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    scene->CloseTopmostPopup();
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_FALSE(scene->GetPopup<TestPopUp>()->GetSceneObject()->ActiveSelf());
    // Both closings happened without a frame between them, so the two fades run side by side and
    // 0.3 s covers both.
    headless.StepSeconds(0.3);
    EXPECT_EQ(CanvasChildren(), (Names{"PausePopUp", "RankPopUp"})) << "both panels gone";
}

TEST_F(BaseSceneTest, APopUpDestroyedFromOutsideDoesNotLeaveItsPanelForGood) {
    SceneObject* popUp = ScenePopUp("Doomed");
    ASSERT_TRUE(scene->OpenPopup<OtherPopUp>(true, popUp));
    // Here the object goes away without the test calling Close, while its panel is still on the
    // canvas. CloseTopmostPopup must cope with the dead entry and still remove that panel.
    popUp->Destroy();
    headless.StepFrame();
    scene->CloseTopmostPopup();
    headless.StepSeconds(0.3);
    EXPECT_TRUE(scene->currentPopups.empty());
    EXPECT_TRUE(CanvasChildren().empty());
}

TEST_F(BaseSceneTest, AnOpenPopUpIsNotOpenedTwiceAndASecondCloseClosesNothingBeneath) {
    SceneObject* second = ScenePopUp("RankPopUp");
    ASSERT_TRUE(scene->OpenPopup<TestPopUp>(true));
    ASSERT_TRUE(scene->OpenPopup<OtherPopUp>(true, second));
    EXPECT_FALSE(scene->OpenPopup<OtherPopUp>(true, second));
    EXPECT_EQ(scene->currentPopups.size(), 2u);
    EXPECT_EQ(scene->currentPanels.size(), 2u);
    auto* top = second->GetComponent<OtherPopUp>();
    top->Close();
    // Were the second call to pop the stacks again, it would remove the pause pop-up and its
    // panel, and both sizes would be 0 instead of 1.
    top->Close();
    EXPECT_EQ(scene->currentPopups.size(), 1u);
    EXPECT_EQ(scene->currentPanels.size(), 1u);
}

TEST_F(BaseSceneTest, TappedButtonsOpenAndCloseAPopUpAndThePanelTakesTapsMeantForTheSceneBelow) {
    // The scene's pause button opens the pop-up; the pop-up's own button closes it.
    SceneObject* pauseObject = Element("PauseButton", canvas, {540.0f, 1700.0f});
    auto* pause = pauseObject->AddComponent<NormalButton>();
    pause->onClick().AddListener(*scene, [this] { (void)scene->OpenPopup<TestPopUp>(true); });
    SceneObject* popUp = ScenePopUp("Options");
    SceneObject* closeObject = Element("CloseButton", popUp, {540.0f, 960.0f});
    auto* close = closeObject->AddComponent<NormalButton>();
    auto* options = popUp->GetComponent<OtherPopUp>();
    close->onClick().AddListener(*options, [options] { options->Close(); });
    // Registers an existing scene object for its type, so the later OpenPopup needs neither a
    // template nor an object argument.
    scene->SetPopup<OtherPopUp>(*popUp);
    int paused = 0;
    pause->onClick().AddListener([&] { ++paused; });

    headless.Tap({540.0f, 1700.0f});
    headless.StepSeconds(0.25);
    EXPECT_EQ(paused, 1);
    ASSERT_EQ(scene->currentPopups.size(), 1u);
    headless.StepSeconds(0.3);
    headless.Tap({540.0f, 1700.0f}); // under the dark panel now
    headless.StepSeconds(0.5);
    EXPECT_EQ(paused, 1) << "the panel takes the tap";

    ASSERT_TRUE(scene->OpenPopup<OtherPopUp>(true));
    headless.Tap({540.0f, 960.0f});
    headless.StepSeconds(0.5);
    EXPECT_FALSE(popUp->ActiveSelf());
    EXPECT_EQ(scene->currentPopups.size(), 1u) << "only the options pop-up closed";
    // Two of the three taps reached a button: the first on pause and the one on close. The tap
    // stopped by the panel makes no click.
    EXPECT_EQ(ClicksHeard(), 2);
}

TEST_F(BaseSceneTest, ADerivedSceneControllerIsTheSceneInstanceAndOpensPopUps) {
    auto* derived = SceneObject::Create("GameScene")->AddComponent<DerivedScene>();
    EXPECT_EQ(derived->awoken, 1);
    EXPECT_EQ(&BaseScene::Instance(), derived) << "the latest registration wins";
    // Registrations belong to a controller, so the derived one is given the template itself even
    // though the fixture's scene already has it.
    derived->SetPopupTemplate<TestPopUp>(*popUpTemplate, *canvas);
    int opened = 0;
    derived->_onOpen.AddListener([&] { ++opened; });
    derived->_onOpen.Invoke();
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(BaseScene::Instance().OpenPopup<TestPopUp>(true));
    EXPECT_EQ(derived->GetPopup<TestPopUp>()->parentScene, derived);
    EXPECT_EQ(derived->currentPopups.size(), 1u);
    // The stacks are separate for each controller: opening through the new instance leaves the
    // earlier scene's stack empty.
    EXPECT_TRUE(scene->currentPopups.empty());
}
