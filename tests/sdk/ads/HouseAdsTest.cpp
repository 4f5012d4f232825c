// House advertisements: loads and notices on the worker thread, the cards drawn on the canvas.
#include "sdk/ads/HouseAds.h"

#include "sdk/ads/HouseAdViews.h"
#include "sdk/ads/NoticeLog.h"

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using sdk::ads::AdError;
using sdk::ads::AdErrorCode;
using sdk::ads::AdPosition;
using sdk::ads::AdSize;
using sdk::ads::AdsMode;
using sdk::ads::HouseAds;
using sdk::ads::HouseAdsSettings;
using sdk::ads::HouseAdViews;
using sdk::ads::Reward;

namespace {

using Names = std::vector<std::string>;

// Drives banners, interstitials and rewarded videos through load, show and close on a headless
// engine. Loads finish and notices are sent on the service's worker thread, while cards are scene
// objects handled on the main thread, so tests alternate between waiting for the worker and
// stepping frames; Settle does both. Notices go into a log as short names, which lets a test
// compare their order as well as their number. The settings here drop the load delay, so that a
// load is due at once and Settle is enough to finish it.
HouseAdsSettings Immediate() {
    HouseAdsSettings settings;
    settings.loadDelay = std::chrono::milliseconds(0);
    return settings;
}

// Turns the notices of a rewarded video into names. The two load errors get different names
// because a test tells no fill from ads being off; NoFill is checked and any other code is logged
// as off.
void Log(sdk::ads::RewardedAd& ad, NoticeLog& log) {
    ad.OnAdLoaded.Add([&log] { log.Record("loaded"); });
    ad.OnAdFailedToLoad.Add([&log](const AdError& error) {
        log.Record(error.code == AdErrorCode::NoFill ? "failed to load: no fill" : "failed to load: off");
    });
    ad.OnAdOpening.Add([&log] { log.Record("opening"); });
    ad.OnAdFailedToShow.Add([&log](const AdError& error) {
        log.Record(error.code == AdErrorCode::NotReady ? "failed to show: not ready" : "failed to show");
    });
    ad.OnUserEarnedReward.Add([&log](const Reward& reward) { log.Record("reward " + reward.type); });
    ad.OnAdClosed.Add([&log] { log.Record("closed"); });
}

// A template because it needs nothing but the five events used here, which banners and
// interstitials both have. The load error's code is ignored, so it cannot tell why a load failed.
template <class Ad>
void LogCommon(Ad& ad, NoticeLog& log) {
    ad.OnAdLoaded.Add([&log] { log.Record("loaded"); });
    ad.OnAdFailedToLoad.Add([&log](const AdError&) { log.Record("failed to load"); });
    ad.OnAdOpening.Add([&log] { log.Record("opening"); });
    ad.OnAdClosed.Add([&log] { log.Record("closed"); });
    ad.OnAdLeavingApplication.Add([&log] { log.Record("leaving"); });
}

class HouseAdsTest : public testing::Test {
protected:
    // The service gets the engine's main-thread queue, its way from the worker back to the thread
    // that owns the scene. The fixture's engine therefore has to outlive the service, which holds
    // because tests keep the service in a local variable.
    std::unique_ptr<HouseAds> MakeAds(HouseAdsSettings settings = Immediate()) {
        return std::make_unique<HouseAds>(headless.GetEngine().GetMainThreadQueue(), std::move(settings));
    }
    // The worker's due notices have gone out and the main thread has had its frame.
    void Settle(HouseAds& ads) {
        // Worker first, frame second: a finished load can hand work to the main thread, and the
        // frame then carries it out. The other way round, a banner's strip could still be missing
        // when the test looks for it.
        ads.WaitForIdle();
        headless.StepFrame();
    }
    [[nodiscard]] static engine::SceneObject* AdsCanvas() {
        for (engine::SceneObject* root : engine::Engine::Current().GetRootObjects()) {
            // Destruction is deferred, so a canvas already given up can still be among the roots;
            // it must not be mistaken for the live one.
            if (root->GetName() == HouseAdViews::CanvasName && !root->IsDestroyRequested()) {
                return root;
            }
        }
        return nullptr;
    }
    [[nodiscard]] static engine::SceneObject* Find(const char* name) {
        engine::SceneObject* canvas = AdsCanvas();
        // No canvas and no such object both give nullptr, so a test for a card that is gone works
        // whether or not the canvas is still there.
        return canvas == nullptr ? nullptr : canvas->FindInChildren(name);
    }
    [[nodiscard]] static engine::Vector2 ScreenCentre(engine::SceneObject& object) {
        // Taps take screen positions while the layout is in canvas units, so the middle is found
        // first and then converted. A rect at (100, 20) sized 200 x 50 has its middle at (200, 45)
        // before the conversion. The root of the object must carry the Canvas.
        const engine::UIRect rect = engine::RectTransform::ResolveFrame(object)->CanvasRect();
        return object.GetRoot().GetComponent<engine::Canvas>()->CanvasToScreen(
            {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f});
    }

    engine::HeadlessEngine headless;
};

TEST_F(HouseAdsTest, AVideoWatchedToTheEndEarnsTheRewardThenClosesWithEveryNoticeFromTheWorker) {
    const auto ads = MakeAds();
    const auto video = ads->CreateRewardedAd("unit");
    NoticeLog log;
    Log(*video, log);
    video->LoadAd({});
    Settle(*ads);
    ASSERT_TRUE(video->IsLoaded());

    video->Show();
    EXPECT_FALSE(video->IsLoaded()) << "one load, one show";
    engine::SceneObject* card = Find(HouseAdViews::RewardedVideoName);
    ASSERT_NE(card, nullptr);
    // The handle turns false once the card is destroyed, where a plain pointer would dangle and
    // say nothing.
    const engine::Handle<engine::SceneObject> cardHandle(card);
    auto* bar = Find(HouseAdViews::ProgressBarName)->GetComponent<engine::UIImage>();
    headless.StepFrames(150);
    // 150 of 300 frames is half the video.
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.5f);
    Settle(*ads);
    EXPECT_EQ(log.Names(), (Names{"loaded", "opening"}));

    // Settle above stepped a frame too, so this reaches 150 + 1 + 148 = 299, the last frame with
    // the card still up. The next step makes 300.
    headless.StepFrames(148); // RewardedVideoSeconds: 5 s = 300 frames at 60 per second
    EXPECT_TRUE(cardHandle);
    headless.StepFrame();
    Settle(*ads);
    EXPECT_FALSE(cardHandle) << "the card goes when the video is over";
    // The reward has to come before the closing notice, and both only after the full running time.
    EXPECT_EQ(log.Names(), (Names{"loaded", "opening", "reward continue", "closed"}));
    EXPECT_TRUE(log.AllFromOtherThreads());
}

TEST_F(HouseAdsTest, SkippingAVideoClosesItWithoutTheReward) {
    const auto ads = MakeAds();
    const auto video = ads->CreateRewardedAd("unit");
    NoticeLog log;
    Log(*video, log);
    video->LoadAd({});
    Settle(*ads);
    video->Show();
    headless.StepSeconds(1.0);
    engine::SceneObject* skip = Find(HouseAdViews::SkipButtonName);
    ASSERT_NE(skip, nullptr);
    headless.Tap(ScreenCentre(*skip));
    Settle(*ads);
    EXPECT_EQ(Find(HouseAdViews::RewardedVideoName), nullptr);
    // Runs past the time at which the video would have ended, so a reward still pending after the
    // skip would show up in the log.
    headless.StepSeconds(5.0);
    Settle(*ads);
    EXPECT_EQ(log.Names(), (Names{"loaded", "opening", "closed"}));
}

TEST_F(HouseAdsTest, AVideoThatHasNotLoadedFailsToShowAndDrawsNothing) {
    const auto ads = MakeAds();
    const auto video = ads->CreateRewardedAd("unit");
    NoticeLog log;
    Log(*video, log);
    video->Show();
    Settle(*ads);
    EXPECT_EQ(log.Names(), (Names{"failed to show: not ready"}));
    EXPECT_EQ(Find(HouseAdViews::RewardedVideoName), nullptr);
    EXPECT_TRUE(log.AllFromOtherThreads());
}

TEST_F(HouseAdsTest, LoadsThatCannotBeFilledFailAndNeverLoad) {
    struct Case {
        AdsMode mode;
        bool fill;
        std::string notice;
    };
    // Two separate reasons for a failed load: the House mode with nothing to fill it, and ads
    // switched off even though fill is true. The second case shows that the mode wins.
    for (const Case& c : std::vector<Case>{{AdsMode::House, false, "failed to load: no fill"},
                                           {AdsMode::Off, true, "failed to load: off"}}) {
        HouseAdsSettings settings = Immediate();
        settings.mode = c.mode;
        settings.fill = c.fill;
        const auto ads = MakeAds(settings);
        const auto video = ads->CreateRewardedAd("unit");
        NoticeLog log;
        Log(*video, log);
        video->LoadAd({});
        Settle(*ads);
        EXPECT_FALSE(video->IsLoaded());
        EXPECT_EQ(log.Names(), (Names{c.notice}));
        const auto banner = ads->CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
        banner->LoadAd({});
        Settle(*ads);
        EXPECT_FALSE(banner->IsLoaded());
        // A banner that did not load must not leave an empty strip on the screen.
        EXPECT_EQ(Find(HouseAdViews::BannerName), nullptr);
    }
}

TEST_F(HouseAdsTest, ALoadFinishesOnlyAfterItsDelay) {
    HouseAdsSettings settings;
    // Long enough never to fall due during the test. WaitForIdle inside Settle must return without
    // waiting for it, or the test would hang for ten minutes.
    settings.loadDelay = std::chrono::minutes(10);
    const auto ads = MakeAds(settings);
    const auto video = ads->CreateRewardedAd("unit");
    NoticeLog log;
    Log(*video, log);
    video->LoadAd({});
    Settle(*ads);
    EXPECT_FALSE(video->IsLoaded());
    EXPECT_TRUE(log.Names().empty());
    EXPECT_EQ(HouseAdsSettings{}.loadDelay, std::chrono::milliseconds(1000)) << "about a second by default";
}

TEST_F(HouseAdsTest, TheBannerStripShowsAtTheBottomOnceLoadedAndHidesAndGoesWithItsOwner) {
    const auto ads = MakeAds();
    auto banner = ads->CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    NoticeLog log;
    LogCommon(*banner, log);
    banner->LoadAd({});
    Settle(*ads);
    EXPECT_TRUE(banner->IsLoaded());
    engine::SceneObject* strip = Find(HouseAdViews::BannerName);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ActiveInHierarchy());
    // The frame is resolved to canvas units, where y = 0 is the bottom edge, so the height is the
    // 50 points times UnitsPerPoint.
    const engine::UIRect rect = engine::RectTransform::ResolveFrame(*strip)->CanvasRect();
    EXPECT_FLOAT_EQ(rect.y, 0.0f) << "at the bottom edge";
    EXPECT_FLOAT_EQ(rect.height, 50.0f * HouseAdViews::UnitsPerPoint);
    EXPECT_GT(AdsCanvas()->GetComponent<engine::Canvas>()->sortingOrder, 0) << "above the game";

    banner->Hide();
    EXPECT_FALSE(strip->ActiveInHierarchy());
    banner->Show();
    EXPECT_TRUE(strip->ActiveInHierarchy());
    // Hiding and showing a loaded banner sends no notices; opening is kept for a tap.
    EXPECT_EQ(log.Names(), (Names{"loaded"}));

    // Taken before the owner lets go, since the strip pointer may not be used once the object is
    // gone. Frames are stepped afterwards because the removal is not immediate.
    const engine::Handle<engine::SceneObject> stripHandle(strip);
    banner.reset();
    headless.StepFrames(2);
    EXPECT_FALSE(stripHandle) << "a released banner leaves the screen";
}

TEST_F(HouseAdsTest, ABannerHiddenBeforeItLoadsStaysHidden) {
    const auto ads = MakeAds();
    const auto banner = ads->CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    // Hidden before there is a strip to hide, so the banner has to remember the wish and apply it
    // when the load creates one. The strip does exist afterwards, only inactive.
    banner->Hide();
    banner->LoadAd({});
    Settle(*ads);
    ASSERT_NE(Find(HouseAdViews::BannerName), nullptr);
    EXPECT_FALSE(Find(HouseAdViews::BannerName)->ActiveSelf());
}

TEST_F(HouseAdsTest, TappingABannerWithALinkOpensItAndLeavesTheGame) {
    HouseAdsSettings settings = Immediate();
    settings.link = "https://example.org/glow-tile-cascade";
    const auto ads = MakeAds(settings);
    const auto banner = ads->CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    NoticeLog log;
    LogCommon(*banner, log);
    banner->LoadAd({});
    Settle(*ads);
    headless.Tap(ScreenCentre(*Find(HouseAdViews::BannerName)));
    Settle(*ads);
    // One tap gives the three notices after the load, in this order, and opens the link once.
    EXPECT_EQ(log.Names(), (Names{"loaded", "opening", "leaving", "closed"}));
    EXPECT_EQ(headless.GetUrls().GetOpened(), (std::vector<std::string>{settings.link}));
}

TEST_F(HouseAdsTest, TheInterstitialCanBeClosedAfterTwoSecondsAndShowsOncePerLoad) {
    const auto ads = MakeAds();
    const auto interstitial = ads->CreateInterstitial("unit");
    NoticeLog log;
    LogCommon(*interstitial, log);
    // Without a load this draws nothing, and the final log shows that it sent none of the logged
    // notices either.
    interstitial->Show();
    Settle(*ads);
    EXPECT_EQ(Find(HouseAdViews::InterstitialName), nullptr) << "not loaded: nothing to show";

    interstitial->LoadAd({});
    Settle(*ads);
    interstitial->Show();
    engine::SceneObject* close = Find(HouseAdViews::CloseButtonName);
    ASSERT_NE(close, nullptr);
    // One frame short of the delay: the button already exists, so Find returns it, but it is
    // inactive. The frame after makes 120.
    headless.StepFrames(119); // InterstitialCloseDelaySeconds: 2 s = 120 frames at 60 per second
    EXPECT_FALSE(close->ActiveInHierarchy());
    headless.StepFrame();
    EXPECT_TRUE(close->ActiveInHierarchy());
    // The load was used up by the first Show. This second call, made while the card is up, must
    // not open another one, so the log holds a single opening.
    interstitial->Show();
    headless.Tap(ScreenCentre(*close));
    Settle(*ads);
    EXPECT_EQ(Find(HouseAdViews::InterstitialName), nullptr);
    EXPECT_EQ(log.Names(), (Names{"loaded", "opening", "closed"}));
    EXPECT_TRUE(log.AllFromOtherThreads());
}

TEST_F(HouseAdsTest, InitialisationAnswersFromTheWorkerWithWhetherAdsAreOn) {
    for (const AdsMode mode : {AdsMode::House, AdsMode::Off}) {
        HouseAdsSettings settings = Immediate();
        settings.mode = mode;
        const auto ads = MakeAds(settings);
        NoticeLog log;
        ads->Initialize([&log](sdk::ads::InitializationStatus status) {
            log.Record(status.adsEnabled ? "enabled" : "disabled");
        });
        // No frame is stepped: the answer comes on the worker thread itself and does not pass
        // through the main-thread queue.
        ads->WaitForIdle();
        EXPECT_EQ(log.Names(), (Names{mode == AdsMode::House ? "enabled" : "disabled"}));
        EXPECT_TRUE(log.AllFromOtherThreads());
    }
}

TEST_F(HouseAdsTest, AnAdvertisementThatOutlivesItsServiceDoesNothing) {
    auto ads = MakeAds();
    const auto video = ads->CreateRewardedAd("unit");
    NoticeLog log;
    Log(*video, log);
    // The service goes first while the video is still held. Loading and showing must then neither
    // crash nor send a notice, not even a failure.
    ads.reset();
    video->LoadAd({});
    video->Show();
    headless.StepFrames(2);
    EXPECT_FALSE(video->IsLoaded());
    EXPECT_TRUE(log.Names().empty());
}

} // namespace

namespace {

// The words of a card's label under `within` (the card's caption, headline or a button).
std::string LabelUnder(engine::SceneObject* within) {
    // A missing object or label gives a fixed text, so the comparison fails with a readable
    // message instead of crashing on a null pointer.
    const auto* text = within != nullptr ? within->GetComponentInChildren<engine::Text>(true) : nullptr;
    return text != nullptr ? text->text : "(no label)";
}

} // namespace

TEST_F(HouseAdsTest, TheCardsShowTheGamesTipsInTurnAndTheVideoSwaysItsBlockAndSaysWhatSkipping) {
    HouseAdsSettings settings = Immediate();
    settings.artwork =
        engine::Sprite::Create(std::make_shared<const engine::Image>(8, 8, engine::Rgba8{9, 9, 9, 255}));
    int asked = 0;
    // The whole list is returned on each call, so the place in it must be kept by the ads
    // themselves. The counter shows how often they ask.
    settings.tips = [&asked] {
        ++asked;
        return std::vector<std::string>{"first tip", "second tip", "third tip"};
    };
    const auto ads = MakeAds(settings);
    const auto banner = ads->CreateBanner("unit", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd({});
    const auto interstitial = ads->CreateInterstitial("unit");
    interstitial->LoadAd({});
    const auto video = ads->CreateRewardedAd("unit");
    video->LoadAd({});
    Settle(*ads);
    // The place in the list is shared by all kinds of card: the banner takes the first tip, the
    // interstitial the second and the video the third.
    EXPECT_EQ(LabelUnder(Find(HouseAdViews::BannerName)), "first tip");

    interstitial->Show();
    headless.StepFrame();
    EXPECT_EQ(LabelUnder(Find(HouseAdViews::InterstitialName)->FindInChildren("Caption")), "Tip");
    EXPECT_EQ(LabelUnder(Find(HouseAdViews::InterstitialName)->FindInChildren("Headline")), "second tip");
    // Past the two seconds after which the close button appears and can be tapped.
    headless.StepSeconds(2.1);
    headless.Tap(ScreenCentre(*Find(HouseAdViews::CloseButtonName)));
    Settle(*ads);

    video->Show();
    headless.StepFrame();
    engine::SceneObject* card = Find(HouseAdViews::RewardedVideoName);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(LabelUnder(card->FindInChildren("Headline")), "third tip");
    EXPECT_EQ(LabelUnder(Find(HouseAdViews::SkipButtonName)), "Skip (no continue)");
    engine::SceneObject* art = card->FindInChildren("Artwork");
    ASSERT_NE(art, nullptr);
    // Read after the card's first frame, so the sway may already have moved the block a little;
    // the tolerance below leaves room for that.
    const float start = art->GetComponent<engine::RectTransform>()->anchoredPosition.x;
    // A quarter of the sway period later the block is expected about 180 units to the left of
    // where it began.
    headless.StepSeconds(HouseAdViews::VideoTipSwaySeconds / 4.0);
    EXPECT_NEAR(art->GetComponent<engine::RectTransform>()->anchoredPosition.x, start - 180.0f, 8.0f);
    // Three cards, three requests: a tip is asked for once per card and not again on each frame.
    EXPECT_EQ(asked, 3);
}

TEST_F(HouseAdsTest, WithoutTipsTheCardsShowTheHeadline) {
    HouseAdsSettings settings = Immediate();
    // The function is set but returns an empty list, so there is no entry to pick and the headline
    // from the settings has to stand in.
    settings.tips = [] { return std::vector<std::string>{}; };
    const auto ads = MakeAds(settings);
    const auto interstitial = ads->CreateInterstitial("unit");
    interstitial->LoadAd({});
    Settle(*ads);
    interstitial->Show();
    headless.StepFrame();
    EXPECT_EQ(LabelUnder(Find(HouseAdViews::InterstitialName)->FindInChildren("Headline")),
              settings.headline);
}
