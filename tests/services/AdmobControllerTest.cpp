// The ads controller on the house ads: notices really come from the ads worker thread and are
// handled on the main thread; the rewarded video's outcome becomes WatchedAds or GameFail.
#include "services/AdmobController.h"

#include "sdk/ads/HouseAdViews.h"
#include "sdk/ads/HouseAds.h"

#include "bus/EventManager.h"
#include "bus/EventRecorder.h"

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using sdk::ads::HouseAds;
using sdk::ads::HouseAdsSettings;
using sdk::ads::HouseAdViews;

namespace {

// Notes the thread each outcome was handled on.
class OutcomeListener : public engine::Behaviour<OutcomeListener> {
public:
    // Adds one entry for each call, so the list's length also tells how often an outcome came.
    void OnWatchedAds() { threads.push_back(std::this_thread::get_id()); }
    void OnGameFail() { threads.push_back(std::this_thread::get_id()); }
    std::vector<std::thread::id> threads;
};

// With no delay a load is due as soon as it is asked for, so one Settle is enough to bring its
// notice.
HouseAdsSettings Immediate() {
    HouseAdsSettings settings;
    settings.loadDelay = std::chrono::milliseconds(0);
    return settings;
}

class AdmobControllerTest : public testing::Test {
protected:
    AdmobControllerTest() { Use(Immediate()); }
    // The controller holds its service statically, beyond one test. It is let go here, before the
    // engine whose queue the service was given is destroyed.
    ~AdmobControllerTest() override { AdmobController::SetAdsService(nullptr); }

    // Gives the controller a new service, which posts its notices to this engine's main thread
    // queue. Ads asked of the earlier service do not carry over, so a test calls RequestAds again
    // after it.
    void Use(HouseAdsSettings settings) {
        ads = std::make_shared<HouseAds>(headless.GetEngine().GetMainThreadQueue(), std::move(settings));
        AdmobController::SetAdsService(ads);
    }
    // The worker's due notices have gone out and the main thread has handled them.
    void Settle() {
        // The wait comes first: a frame stepped before the worker had posted would find the queue
        // empty and handle nothing.
        ads->WaitForIdle();
        headless.StepFrame();
    }
    // Searches the first house ads canvas that is not already marked for destruction, since a
    // closed ad can stay among the roots for a while. Gives null when there is no such canvas or
    // it has no child of that name.
    [[nodiscard]] static engine::SceneObject* Find(const char* name) {
        for (engine::SceneObject* root : engine::Engine::Current().GetRootObjects()) {
            if (root->GetName() == HouseAdViews::CanvasName && !root->IsDestroyRequested()) {
                return root->FindInChildren(name);
            }
        }
        return nullptr;
    }
    // Taps the middle of the named object: a frame at x 10 that is 40 wide is tapped at x 30. A
    // missing object fails the test, but the assertion returns only from this helper.
    void TapOn(const char* name) {
        engine::SceneObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        const engine::UIRect rect = engine::RectTransform::ResolveFrame(*object)->CanvasRect();
        // The frame is in canvas units and the tap in screen units, so the point goes through the
        // root's canvas.
        headless.Tap(object->GetRoot().GetComponent<engine::Canvas>()->CanvasToScreen(
            {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f}));
    }
    [[nodiscard]] std::size_t Watched() const { return recorder.Count(GameEventType::WatchedAds); }
    [[nodiscard]] std::size_t Failed() const { return recorder.Count(GameEventType::GameFail); }

    // Declared first and so destroyed last, after the ads that use its main thread queue.
    engine::HeadlessEngine headless;
    std::shared_ptr<HouseAds> ads;
    EventRecorder recorder;
};

TEST_F(AdmobControllerTest, AVideoWatchedToTheEndGivesWatchedAdsOnceOnTheMainThreadAndLoadsTheNext) {
    auto* listener = engine::SceneObject::Create("Listener")->AddComponent<OutcomeListener>();
    EventManager::Subscribe<GameEventType::WatchedAds>(listener, &OutcomeListener::OnWatchedAds);
    EventManager::Subscribe<GameEventType::GameFail>(listener, &OutcomeListener::OnGameFail);
    AdmobController& controller = AdmobController::Instance();
    controller.RequestAds();
    Settle();
    ASSERT_TRUE(controller.CanShowRewardedVideoAd());
    ASSERT_TRUE(controller.GetRewardedAd()->IsLoaded());
    const auto watched = controller.GetRewardedAd();

    controller.ShowRewardVideoAd();
    // Nothing is tapped: running for its full length is enough for the video to end, close and
    // give its outcome.
    headless.StepSeconds(HouseAdViews::RewardedVideoSeconds);
    Settle();
    Settle(); // the next video's load, asked for on the close
    EXPECT_EQ(Watched(), 1u) << recorder.Describe();
    EXPECT_EQ(Failed(), 0u) << recorder.Describe();
    // Comparing with a list of one checks two things: a single outcome was handled, and on the
    // thread that runs the test.
    EXPECT_EQ(listener->threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_NE(controller.GetRewardedAd(), watched) << "a new video after the close";
    EXPECT_TRUE(controller.CanShowRewardedVideoAd());

    // The next video closed early fails, though the one before was watched.
    controller.ShowRewardVideoAd();
    headless.StepSeconds(1.0);
    TapOn(HouseAdViews::SkipButtonName);
    Settle();
    EXPECT_EQ(Watched(), 1u);
    EXPECT_EQ(Failed(), 1u) << recorder.Describe();
}

TEST_F(AdmobControllerTest, AVideoClosedEarlyGivesGameFailOnce) {
    AdmobController& controller = AdmobController::Instance();
    controller.RequestAds();
    Settle();
    controller.ShowRewardVideoAd();
    headless.StepSeconds(2.0);
    TapOn(HouseAdViews::SkipButtonName);
    Settle();
    // The skipped video's whole length passes as well, so an outcome still tied to its end would
    // show up as a second event.
    headless.StepSeconds(HouseAdViews::RewardedVideoSeconds);
    Settle();
    EXPECT_EQ(Failed(), 1u) << recorder.Describe();
    EXPECT_EQ(Watched(), 0u);
}

TEST_F(AdmobControllerTest, NoVideoToShowGivesGameFailAtOnceAndShowsNothing) {
    struct Case {
        const char* what;
        bool fill;
        bool request;
    };
    // In the first case a load would be filled but nobody asks for one; in the second it is asked
    // for and comes back empty.
    for (const Case& c :
         std::vector<Case>{{"never requested", true, false}, {"load unfilled", false, true}}) {
        HouseAdsSettings settings = Immediate();
        settings.fill = c.fill;
        Use(settings);
        // The recorder counts across cases, so without this the second case would find two
        // failures.
        recorder.Clear();
        AdmobController& controller = AdmobController::Instance();
        if (c.request) {
            controller.RequestAds();
            Settle();
        }
        EXPECT_FALSE(controller.CanShowRewardedVideoAd()) << c.what;
        controller.ShowRewardVideoAd();
        // Checked before any frame runs, so the event must be raised inside the call. The count
        // after Settle shows that no second one follows.
        EXPECT_EQ(Failed(), 1u) << c.what << ": in the call itself";
        Settle();
        EXPECT_EQ(Find(HouseAdViews::RewardedVideoName), nullptr) << c.what;
        EXPECT_EQ(Watched(), 0u) << c.what;
        EXPECT_EQ(Failed(), 1u) << c.what;
    }
}

TEST_F(AdmobControllerTest, WithoutAServiceNothingLoadsAndTheVideoFails) {
    // Takes away the service the fixture has set. The calls below must then pass without effect,
    // except for the video, which still owes its caller an outcome.
    AdmobController::SetAdsService(nullptr);
    AdmobController& controller = AdmobController::Instance();
    controller.RequestAds();
    controller.ShowInterstialAd();
    controller.HideBannerAd();
    EXPECT_FALSE(controller.CanShowRewardedVideoAd());
    controller.ShowRewardVideoAd();
    EXPECT_EQ(Failed(), 1u);
}

TEST_F(AdmobControllerTest, EachGameRequestsANewBannerInterstitialAndVideo) {
    AdmobController& controller = AdmobController::Instance();
    controller.RequestAds();
    Settle();
    const auto banner = controller.GetBannerView();
    const auto interstitial = controller.GetInterstitialAd();
    const auto video = controller.GetRewardedAd();

    // None of the first three ads was shown, yet all are replaced.
    controller.RequestAds();
    Settle();
    EXPECT_NE(controller.GetBannerView(), banner);
    EXPECT_NE(controller.GetInterstitialAd(), interstitial);
    EXPECT_NE(controller.GetRewardedAd(), video);
    EXPECT_TRUE(controller.GetBannerView()->IsLoaded());
    EXPECT_TRUE(controller.CanShowRewardedVideoAd());
}

TEST_F(AdmobControllerTest, AReplacedBannerLeavesTheScreen) {
    AdmobController& controller = AdmobController::Instance();
    controller.RequestAds();
    Settle();
    // A handle turns false once its object is destroyed, so it can be tested afterwards where a
    // plain pointer would dangle.
    const engine::Handle<engine::SceneObject> firstStrip(Find(HouseAdViews::BannerName));
    ASSERT_TRUE(firstStrip);
    controller.RequestAds();
    Settle();
    headless.StepFrame();
    EXPECT_FALSE(firstStrip);
    ASSERT_NE(Find(HouseAdViews::BannerName), nullptr);
    controller.HideBannerAd();
    // Hiding only switches the strip off: it is still found under its canvas, but inactive.
    EXPECT_FALSE(Find(HouseAdViews::BannerName)->ActiveSelf());
}

TEST_F(AdmobControllerTest, TheInterstitialShowsOnlyOnceLoadedAndOncePerGame) {
    HouseAdsSettings slow;
    // Ten minutes is far beyond the test's run, so the load is not yet due and Settle does not
    // wait for it.
    slow.loadDelay = std::chrono::minutes(10);
    Use(slow);
    AdmobController& controller = AdmobController::Instance();
    controller.RequestAds();
    Settle();
    controller.ShowInterstialAd();
    headless.StepFrame();
    EXPECT_EQ(Find(HouseAdViews::InterstitialName), nullptr) << "still loading: nothing shown";

    Use(Immediate());
    controller.RequestAds();
    Settle();
    controller.ShowInterstialAd();
    ASSERT_NE(Find(HouseAdViews::InterstitialName), nullptr);
    // The close button is tapped only after its delay has passed.
    headless.StepSeconds(HouseAdViews::InterstitialCloseDelaySeconds);
    TapOn(HouseAdViews::CloseButtonName);
    Settle();
    EXPECT_EQ(Find(HouseAdViews::InterstitialName), nullptr);
    // Unlike the rewarded video, a closed interstitial is not followed by a new load. Showing it
    // again without RequestAds shows nothing.
    controller.ShowInterstialAd();
    headless.StepFrame();
    EXPECT_EQ(Find(HouseAdViews::InterstitialName), nullptr) << "the next one comes with the next game";
}

} // namespace
