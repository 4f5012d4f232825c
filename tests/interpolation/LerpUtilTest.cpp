// The interpolation routines frame by frame on the headless engine: how long they run, the
// final values, the one frame after them, the completion action, and a stop that leaves the
// value where it was.
#include "interpolation/LerpUtil.h"

#include "audio/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector2;

namespace {

// Gives the routines something to run on and counts completion calls, so the tests can tell one
// call from none or two.
class Host final : public engine::Behaviour<Host> {
public:
    int completed = 0;
    void OnComplete() { ++completed; }
};

// Each test or case builds its own, so no routine or count carries over. The engine is a member
// and so exists before the constructor body creates the object, and the two raw pointers are not
// deleted here.
struct Fixture {
    Fixture() {
        headless.StepFrame(); // so frames have a length from here on
        object = SceneObject::Create("Animated");
        host = object->AddComponent<Host>();
    }
    [[nodiscard]] Callback<> Done() { return Callback<>(host, &Host::OnComplete); }
    [[nodiscard]] Vector2 Position() const {
        const engine::Vector3 at = object->GetTransform().GetPosition();
        return {at.x, at.y};
    }
    // Frames stepped until the routine has ended (it is checked before each frame).
    int64_t FramesUntilEnd(const engine::RoutineHandle& routine, int64_t most = 1000) {
        // A routine that has already ended gives 0, and one that never ends gives the limit
        // instead of hanging the test.
        int64_t frames = 0;
        while (routine.IsRunning() && frames < most) {
            headless.StepFrame();
            ++frames;
        }
        return frames;
    }

    engine::HeadlessEngine headless; // 60 frames a second
    SceneObject* object = nullptr;
    Host* host = nullptr;
};

} // namespace

TEST(LerpUtil, InterpolatePositionsRunsAFifthOfASecondThenOneMoreFrameAndEndsExactlyThere) {
    struct Case {
        Vector2 from;
        Vector2 to;
    };
    // The second case has equal ends: the routine must still take its full time and complete, not
    // return early.
    for (const Case c : {Case{{0, 0}, {3, -2}}, Case{{1.5f, 4}, {1.5f, 4}}}) {
        Fixture f;
        // Away from both ends and with z at 5, so the check of z before the first stepped frame
        // shows that starting the routine already places the object.
        f.object->GetTransform().SetPosition({9, 9, 5});
        int completedAt = -1;
        // Speed 5 at 60 frames a second is 5/60 = 1/12 of the way per frame.
        const auto routine = f.host->StartRoutine(
            LerpUtil::InterpolatePositions(f.object->GetTransform(), c.from, c.to, 5.0f, f.Done()));
        float lastDistance = 1e9f;
        int64_t frame = 0;
        while (routine.IsRunning() && frame < 100) {
            const Vector2 at = f.Position();
            EXPECT_EQ(f.object->GetTransform().GetPosition().z, 0.0f);
            // The sum of both axis distances, 3 + 2 = 5 at the start of the first case. It may
            // stand still but not grow; the small margin is for float rounding.
            const float distance = std::abs(c.to.x - at.x) + std::abs(c.to.y - at.y);
            EXPECT_LE(distance, lastDistance + 1e-6f);
            lastDistance = distance;
            if (f.host->completed == 1 && completedAt < 0) {
                completedAt = static_cast<int>(frame);
                EXPECT_EQ(at, c.to); // exactly the target, set by the last step
            }
            f.headless.StepFrame();
            ++frame;
        }
        // 12 steps of 1/12 reach 1; the 13th finds it past 1 (or the 12th, by rounding).
        EXPECT_GE(completedAt, 11);
        EXPECT_LE(completedAt, 13);
        // If completion is first seen at frame 12, the loop must end with frame at 13. A routine
        // that never completes leaves completedAt at -1 and already fails the lower bound above.
        EXPECT_EQ(frame, completedAt + 1); // one more frame after the final value
        EXPECT_EQ(f.host->completed, 1);
    }
}

TEST(LerpUtil, AStoppedRoutineLeavesItsValueAndNeverCompletes) {
    Fixture f;
    f.host->StartRoutine(
        LerpUtil::InterpolatePositions(f.object->GetTransform(), {0, 0}, {10, 0}, 5.0f, f.Done()));
    // Five frames of 1/12 bring x to about 4 or 5 out of 10, well inside the bounds below, so the
    // stop falls in mid-move.
    f.headless.StepFrames(5);
    const Vector2 stopped = f.Position();
    f.host->StopAllRoutines();
    // A full second is five times the routine's length, so a late step or completion would have
    // shown by then.
    f.headless.StepSeconds(1.0);
    EXPECT_EQ(f.Position(), stopped);
    EXPECT_GT(stopped.x, 1.0f);
    EXPECT_LT(stopped.x, 9.0f);
    EXPECT_EQ(f.host->completed, 0);
}

TEST(LerpUtil, PingpongSwingsOutAndBackEveryHalfSecondUntilStopped) {
    Fixture f;
    // No completion action is passed, as the swing ends only by being stopped.
    f.host->StartRoutine(
        LerpUtil::InterpolatePositionsPingpong(f.object->GetTransform(), {1, 1}, {1.2f, 1}, 2.0f));
    // The first step runs at the start, so every check is within one frame of the swing's phase
    // (0.2 x 4 x 1/30 units).
    constexpr float OneFrame = 0.03f;
    // A quarter of a second is half a swing, so x is at the far end; the next quarter brings it
    // back.
    f.headless.StepSeconds(0.25);
    EXPECT_NEAR(f.Position().x, 1.2f, OneFrame);
    f.headless.StepSeconds(0.25);
    EXPECT_NEAR(f.Position().x, 1.0f, OneFrame);
    f.headless.StepSeconds(0.25);
    EXPECT_NEAR(f.Position().x, 1.2f, OneFrame); // the second swing
    // On the way back from 1.2 at 0.8 units a second, x is near 1.12, clear of both ends even when
    // one frame off.
    f.headless.StepSeconds(0.1);
    const Vector2 stopped = f.Position();
    f.host->StopAllRoutines();
    f.headless.StepSeconds(0.5);
    EXPECT_EQ(f.Position(), stopped); // wherever the swing was
    EXPECT_GT(stopped.x, 1.0f);
}

TEST(LerpUtil, TransformColorCrossFadesKeepingBothColours) {
    Fixture f;
    auto* fading = f.object->AddComponent<engine::SpriteRenderer>();
    // The two colours differ in red, green and blue, so any mixing of them would show in the
    // checks below.
    fading->color = {0.2f, 0.4f, 0.6f, 1.0f};
    SceneObject* other = SceneObject::Create("Overlay");
    auto* showing = other->AddComponent<engine::SpriteRenderer>();
    showing->color = {0.9f, 0.8f, 0.7f, 0.0f};
    f.host->StartRoutine(LerpUtil::TransformColor(*f.object, *other, 5.0f, f.Done()));
    // 0.1 s at speed 5 is about half the fade. The alphas must add up to 1 at any point, while the
    // bound of 0.3 leaves room for a frame more or less.
    f.headless.StepSeconds(0.1);
    EXPECT_NEAR(fading->color.a + showing->color.a, 1.0f, 1e-5f);
    EXPECT_GT(showing->color.a, 0.3f);
    EXPECT_FLOAT_EQ(fading->color.r, 0.2f);
    EXPECT_FLOAT_EQ(showing->color.g, 0.8f);
    // 0.35 s in all is past the 0.2 s the fade takes, so the end values are compared exactly.
    f.headless.StepSeconds(0.25);
    EXPECT_EQ(fading->color.a, 0.0f);
    EXPECT_EQ(showing->color.a, 1.0f);
    EXPECT_EQ(f.host->completed, 1);
}

TEST(LerpUtil, FadeToDisappearEndsAtAlphaZeroAfterHalfASecondAndCompletesOnce) {
    Fixture g;
    auto* sprite = g.object->AddComponent<engine::SpriteRenderer>();
    sprite->color = {1.0f, 0.5f, 0.0f, 1.0f};
    const auto routine = g.host->StartRoutine(LerpUtil::FadeToDisappear(*g.object, 2.0f, g.Done()));
    // At speed 2 the fade takes 0.5 s: at 0.45 s about a tenth of the alpha is left, and at 0.55 s
    // it is over.
    g.headless.StepSeconds(0.45);
    EXPECT_GT(sprite->color.a, 0.0f);
    EXPECT_EQ(g.host->completed, 0);
    g.headless.StepSeconds(0.1);
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.5f);
    EXPECT_EQ(g.host->completed, 1);
    // The routine may need one more frame after completing; the count is checked again to show
    // that this frame does not call the action twice.
    EXPECT_LE(g.FramesUntilEnd(routine), 1);
    EXPECT_EQ(g.host->completed, 1);
}

TEST(LerpUtil, TransformTextCountsUpDownOrStandsStillAndEndsOnTheExactValue) {
    struct Case {
        int64_t from;
        int64_t to;
        std::string suffix;
    };
    // Up with a suffix, standing still, down, and a target too large for 32 bits that a float
    // cannot hold exactly, so the last text has to come from the target itself.
    for (const Case& c :
         {Case{0, 1234, "%"}, Case{0, 0, ""}, Case{500, 100, ""}, Case{7, 9000000123LL, ""}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Fixture f;
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* label = SceneObject::Create("Score", canvas)->AddComponent<engine::Text>("", 40);
        const auto routine =
            f.host->StartRoutine(LerpUtil::TransformText(*label, c.from, c.to, c.suffix, 1.0f, f.Done()));
        std::vector<int64_t> shown;
        // The first pass reads the label before any frame is stepped. It was created empty, so
        // starting the routine must already write a number, or stoll would throw.
        while (routine.IsRunning()) {
            // Checked first because the sizes are unsigned: a text shorter than the suffix would
            // make the subtraction wrap round.
            ASSERT_GE(label->text.size(), c.suffix.size());
            ASSERT_EQ(label->text.substr(label->text.size() - c.suffix.size()), c.suffix);
            shown.push_back(std::stoll(label->text.substr(0, label->text.size() - c.suffix.size())));
            f.headless.StepFrame();
            // Ends the test if the routine never does; 200 frames is over three times the expected
            // second.
            ASSERT_LT(shown.size(), 200u);
        }
        EXPECT_EQ(label->text, std::to_string(c.to) + c.suffix);
        EXPECT_EQ(shown.back(), c.to);
        EXPECT_GE(shown.size(), 60u); // about a second at speed 1
        // Neighbouring values may repeat but must not turn back or pass the target, in whichever
        // direction the count goes.
        for (size_t i = 1; i < shown.size(); ++i) {
            if (c.to >= c.from) {
                EXPECT_GE(shown[i], shown[i - 1]);
                EXPECT_LE(shown[i], c.to);
            } else {
                EXPECT_LE(shown[i], shown[i - 1]);
                EXPECT_GE(shown[i], c.to);
            }
        }
        EXPECT_EQ(f.host->completed, 1);
    }
}

// Half of -7 is -3.5, which gives -3 where rounding down would give -4. 16777217 is 2^24 + 1, the
// first whole number a float cannot hold.
TEST(LerpUtil, CountedValueGoesThroughSinglePrecisionAndTowardZero) {
    EXPECT_EQ(LerpUtil::CountedValue(0, 1234, 0.5f), 617);
    EXPECT_EQ(LerpUtil::CountedValue(0, -7, 0.5f), -3);                   // toward zero
    EXPECT_EQ(LerpUtil::CountedValue(0, 16777217, 1.0f), 16777216);       // the float nearest
    EXPECT_EQ(LerpUtil::CountedValue(0, 100, 2.0f), 100);                 // progress limited to 1
    EXPECT_EQ(LerpUtil::CountedValue(0, 9000000000LL, 1.0f), 2147483647); // saturated, not wrapped
}

TEST(LerpUtil, TransformSliderEndsOnExactlyTheNewFill) {
    Fixture f;
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* bar = SceneObject::Create("Bar", canvas)->AddComponent<engine::UIImage>();
    bar->type = engine::ImageType::Filled;
    f.host->StartRoutine(LerpUtil::TransformSlider(*bar, 0.25f, 0.75f, 4.0f, f.Done()));
    // Half of the 0.25 s that speed 4 takes, so the fill is near 0.5. One frame moves it by about
    // 0.03, well within the bounds.
    f.headless.StepSeconds(0.125);
    EXPECT_GT(bar->GetFillAmount(), 0.4f);
    EXPECT_LT(bar->GetFillAmount(), 0.6f);
    f.headless.StepSeconds(0.2);
    EXPECT_EQ(bar->GetFillAmount(), 0.75f);
    EXPECT_EQ(f.host->completed, 1);
}

TEST(LerpUtil, RepeatedSoundPlaysElevenTimesInASecondEveryTenthAndThenCompletes) {
    Fixture f;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "tick";
    clip->samples.assign(400, 0.1f);
    // Called before the routine starts, with a frame stepped after it, so that set-up is not
    // counted among the routine's frames.
    SoundManager::Instance();
    f.headless.StepFrame();
    const auto routine = f.host->StartRoutine(LerpUtil::PlaySFXMusicInDuration(clip, 1.0f, 0.1f, f.Done()));
    const int64_t frames = f.FramesUntilEnd(routine);
    int plays = 0;
    for (const auto& record : f.headless.GetAudio().Records()) {
        // Filters by clip name and by kind, so records of other sounds or other events do not add
        // to the count.
        plays += record.clipName == "tick" && record.kind == platform::AudioRecord::Kind::Started ? 1 : 0;
    }
    // Plays at 0, 0.1 and so on up to 1.0 make 11. Adding 0.1 as a float can land just past 1 and
    // lose the last one, so 10 is accepted too.
    EXPECT_GE(plays, 10);
    EXPECT_LE(plays, 11);
    EXPECT_NEAR(static_cast<double>(frames), 61.0, 2.0);
    EXPECT_EQ(f.host->completed, 1);
}
