// The game's buttons pressed through the scripted pointer: the click sound, the action 0.2 s
// after the tap, the 0.15 s guard against repeated taps, the primary pointer button only, and
// the "Pressed" trigger of an animated button.
#include "framework/NormalButton.h"
#include "framework/AnimatedButton.h"

#include "support/InterfaceFixture.h"

#include <vector>

using engine::SceneObject;
using engine::Vector2;

namespace {

constexpr Vector2 Centre{540.0f, 1200.0f};
constexpr double Frame = 1.0 / 60.0;

class NormalButtonTest : public InterfaceFixture {
protected:
    template <class Button = NormalButton>
    Button* MakeButton() {
        SceneObject* object = Element("Button", canvas, Centre);
        auto* button = object->AddComponent<Button>();
        button->onClick().AddListener([this] { actions.push_back(engine::Time::time()); });
        return button;
    }
    // Taps and returns the time of the frame in which the click was dispatched (the release).
    double TapAt(Vector2 screen, engine::PointerButton which = engine::PointerButton::Left) {
        headless.Tap(screen, which);
        return engine::Time::time();
    }

    std::vector<double> actions;
};

} // namespace

TEST_F(NormalButtonTest, TwoTapsATenthOfASecondApartRunTheActionOnceAndClickOnce) {
    MakeButton();
    const double tapped = TapAt(Centre);
    EXPECT_EQ(ClicksHeard(), 1) << "the click sounds with the tap";
    headless.StepFrames(4);
    TapAt(Centre); // 0.1 s after the first: inside the 0.15 s guard
    headless.StepSeconds(1.0);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(ClicksHeard(), 1);
    // proceedOnClickDelayTime: 0.2 s from the accepted tap to the action. The click is handled
    // on the clock of its own frame, so the wait ends in the first frame at least 0.2 s later.
    EXPECT_GE(actions[0] - tapped, 0.2 - 1e-6);
    EXPECT_LT(actions[0] - tapped, 0.2 + Frame);
}

TEST_F(NormalButtonTest, ASecondTapAtLeastThreeTwentiethsOfASecondLaterIsAcceptedAgain) {
    NormalButton* button = MakeButton();
    TapAt(Centre);
    EXPECT_TRUE(button->blockInput);
    headless.StepSeconds(0.15 - Frame);
    EXPECT_TRUE(button->blockInput) << "a frame short of 0.15 s";
    headless.StepSeconds(Frame);
    EXPECT_FALSE(button->blockInput) << "preventSpamDelayTime: 0.15 s";
    TapAt(Centre);
    headless.StepSeconds(1.0);
    EXPECT_EQ(actions.size(), 2u);
    EXPECT_EQ(ClicksHeard(), 2);
}

TEST_F(NormalButtonTest, ATapWithASecondaryPointerButtonIsIgnored) {
    NormalButton* button = MakeButton();
    for (const auto which : {engine::PointerButton::Right, engine::PointerButton::Middle}) {
        TapAt(Centre, which);
        EXPECT_FALSE(button->blockInput);
    }
    headless.StepSeconds(1.0);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(ClicksHeard(), 0);
    TapAt(Centre); // and the primary one still works
    headless.StepSeconds(1.0);
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(NormalButtonTest, ATapBesideTheButtonDoesNothing) {
    MakeButton();
    TapAt({Centre.x + 200.0f, Centre.y});
    headless.StepSeconds(1.0);
    EXPECT_TRUE(actions.empty());
    EXPECT_EQ(ClicksHeard(), 0);
}

TEST_F(NormalButtonTest, AButtonSwitchedOffInsideTheGuardTakesTapsAgainWhenSwitchedOn) {
    NormalButton* button = MakeButton();
    TapAt(Centre);
    button->GetSceneObject()->SetActive(false); // ends the routine that would unblock it
    headless.StepSeconds(1.0);
    EXPECT_TRUE(actions.empty()) << "the action of a button switched off is dropped";
    button->GetSceneObject()->SetActive(true);
    TapAt(Centre);
    headless.StepSeconds(1.0);
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(NormalButtonTest, AnAnimatedButtonFiresPressedOnAnAcceptedTapOnly) {
    auto* button = MakeButton<AnimatedButton>();
    // Added after the button, as scene data may do: found on the first press.
    auto* animator = button->GetSceneObject()->AddComponent<engine::Animator>();
    TapAt(Centre, engine::PointerButton::Right);
    EXPECT_FALSE(animator->IsTriggerSet(AnimatedButton::pressedTriggerParameter));
    TapAt(Centre);
    EXPECT_TRUE(animator->IsTriggerSet("Pressed"));
    animator->ResetTrigger("Pressed");
    headless.StepFrames(2);
    TapAt(Centre); // inside the guard
    EXPECT_FALSE(animator->IsTriggerSet("Pressed"));
    headless.StepSeconds(1.0);
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(ClicksHeard(), 1);
}
