// The game's contact with the ads service.
#include "services/AdmobController.h"

#include "services/UnitAdIDs.h"

#include "persistence/GameSettings.h"

#include "bus/EventManager.h"

#include "engine/base/Handle.h"
#include "engine/core/World.h"

#include <utility>

namespace {

std::shared_ptr<sdk::ads::AdsService>& Service() {
    static std::shared_ptr<sdk::ads::AdsService> service;
    return service;
}

bool& FollowsAdsSetting() {
    static bool follows = true;
    return follows;
}

} // namespace

void AdmobController::SetAdsService(std::shared_ptr<sdk::ads::AdsService> service) {
    Service() = std::move(service);
}

const std::shared_ptr<sdk::ads::AdsService>& AdmobController::GetAdsService() { return Service(); }

void AdmobController::SetFollowsAdsSetting(bool follows) { FollowsAdsSetting() = follows; }

bool AdmobController::AdsWanted() { return !FollowsAdsSetting() || GameSettings::Current().HouseAds(); }

void AdmobController::ApplyAdsSetting() {
    if (AdsWanted()) {
        return;
    }
    HideBannerAd();
    _bannerView.reset();
    _interstitialAd.reset();
    _rewardedAd.reset();
}

void AdmobController::Awake() {
    PersistentSingleton<AdmobController>::Awake();
    if (!IsRegisteredInstance()) {
        return;
    }
    _mainThread = GetSceneObject()->GetWorld().GetMainThreadQueue();
    if (Service()) {
        Service()->Initialize([](sdk::ads::InitializationStatus) {});
    }
}

std::function<void()> AdmobController::OnMainThread(void (AdmobController::*reaction)()) {
    // Runs on the ads service's thread: it touches nothing of the controller, only posts.
    return [queue = _mainThread, self = engine::Handle<AdmobController>(this), reaction] {
        queue->Post([self, reaction] {
            if (AdmobController* controller = self.Get()) {
                (controller->*reaction)();
            }
        });
    };
}

template <class Argument>
std::function<void(Argument)> AdmobController::OnMainThreadIgnoring(void (AdmobController::*reaction)()) {
    return [handOver = OnMainThread(reaction)](Argument) { handOver(); };
}

void AdmobController::RequestAds() {
    const std::shared_ptr<sdk::ads::AdsService>& service = Service();
    if (!service) {
        return;
    }
    if (!AdsWanted()) {
        // The player turned the house ads off: nothing loads, as with a service that has ads off.
        ApplyAdsSetting();
        return;
    }
    if (!_mainThread) {
        // Asked before its Awake (found in a scene still being built).
        _mainThread = engine::World::Current().GetMainThreadQueue();
    }
    // The banner and interstitial notices call for no reaction but the interstitial's close; they
    // are still handed over, so that every notice of this controller is handled on the main thread.
    _bannerView = service->CreateBanner(UnitAdIDs::Banner_AD_ID, sdk::ads::AdSize::Banner(),
                                        sdk::ads::AdPosition::Bottom);
    _bannerView->OnAdLoaded.Add(OnMainThread(&AdmobController::NoReaction));
    _bannerView->OnAdFailedToLoad.Add(OnMainThreadIgnoring<sdk::ads::AdError>(&AdmobController::NoReaction));
    _bannerView->OnAdOpening.Add(OnMainThread(&AdmobController::NoReaction));
    _bannerView->OnAdClosed.Add(OnMainThread(&AdmobController::NoReaction));
    _bannerView->OnAdLeavingApplication.Add(OnMainThread(&AdmobController::NoReaction));
    _bannerView->LoadAd(sdk::ads::AdRequest{});

    _interstitialAd = service->CreateInterstitial(UnitAdIDs::Interstitial_AD_ID);
    _interstitialAd->OnAdLoaded.Add(OnMainThread(&AdmobController::NoReaction));
    _interstitialAd->OnAdFailedToLoad.Add(
        OnMainThreadIgnoring<sdk::ads::AdError>(&AdmobController::NoReaction));
    _interstitialAd->OnAdOpening.Add(OnMainThread(&AdmobController::NoReaction));
    _interstitialAd->OnAdClosed.Add(OnMainThread(&AdmobController::OnInterstitialClosed));
    _interstitialAd->OnAdLeavingApplication.Add(OnMainThread(&AdmobController::NoReaction));
    _interstitialAd->LoadAd(sdk::ads::AdRequest{});

    RequestRewardedVideo();
}

void AdmobController::RequestRewardedVideo() {
    const std::shared_ptr<sdk::ads::AdsService>& service = Service();
    if (!service || !_mainThread || !AdsWanted()) {
        return;
    }
    _rewardedAd = service->CreateRewardedAd(UnitAdIDs::Video_Rewarded_ID);
    _rewardedAd->OnAdLoaded.Add(OnMainThread(&AdmobController::OnRewardedVideoLoaded));
    _rewardedAd->OnAdFailedToLoad.Add(OnMainThreadIgnoring<sdk::ads::AdError>(&AdmobController::NoReaction));
    _rewardedAd->OnAdOpening.Add(OnMainThread(&AdmobController::NoReaction));
    _rewardedAd->OnAdFailedToShow.Add(OnMainThreadIgnoring<sdk::ads::AdError>(&AdmobController::NoReaction));
    _rewardedAd->OnUserEarnedReward.Add(
        OnMainThreadIgnoring<sdk::ads::Reward>(&AdmobController::OnUserEarnedReward));
    _rewardedAd->OnAdClosed.Add(OnMainThread(&AdmobController::OnRewardedVideoClosed));
    _rewardedAd->LoadAd(sdk::ads::AdRequest{});
}

// At most one interstitial a game: the next one comes with the next RequestAds.
void AdmobController::ShowInterstialAd() {
    if (_interstitialAd && _interstitialAd->IsLoaded()) {
        _interstitialShowing = true;
        _interstitialAd->Show();
    }
}

void AdmobController::ShowRewardVideoAd() {
    if (CanShowRewardedVideoAd()) {
        _rewardedAd->Show();
        return;
    }
    EventManager::Publish<GameEventType::GameFail>();
}

bool AdmobController::CanShowRewardedVideoAd() const { return _rewardedAd && _rewardedAd->IsLoaded(); }

void AdmobController::HideBannerAd() {
    if (_bannerView) {
        _bannerView->Hide();
    }
}

void AdmobController::OnRewardedVideoLoaded() { _hasWatchedRewardedAd = false; }

void AdmobController::OnUserEarnedReward() {
    _hasWatchedRewardedAd = true;
    EventManager::Publish<GameEventType::WatchedAds>();
}

// The service reports the reward before the close of the same video, so a close without a
// reward before it is a video the player left early.
void AdmobController::OnRewardedVideoClosed() {
    if (!_hasWatchedRewardedAd) {
        EventManager::Publish<GameEventType::GameFail>();
    }
    RequestRewardedVideo();
}
