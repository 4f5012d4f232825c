// The game's contact with the ads service: the banner, the interstitial and the rewarded video
// of each game, and the video's outcome turned into game events.
#pragma once

#include "common/PersistentSingleton.h"

#include "sdk/ads/AdsService.h"

#include "engine/base/MainThreadQueue.h"

#include <functional>
#include <memory>

// A run-long single-instance manager. The service is given once by the application
// (SetAdsService, before the first scene); without one no advertisement ever loads.
// Notices may come from any thread: each is handed to the main thread (the engine's
// main-thread queue) and handled there in order of arrival. Publishes GameEventType::WatchedAds
// when the reward is earned and GameEventType::GameFail when the video cannot be shown or is
// closed without the reward, on the current scene's bus.
class AdmobController final : public PersistentSingleton<AdmobController> {
public:
    static void SetAdsService(std::shared_ptr<sdk::ads::AdsService> service);
    [[nodiscard]] static const std::shared_ptr<sdk::ads::AdsService>& GetAdsService();
    // True (the default): the player's house-ads setting (GameSettings) holds; while it is off no
    // advertisement is asked for or shown, as with a service that has ads off. False: the
    // application's command line chose the run's ads and the setting is only stored.
    static void SetFollowsAdsSetting(bool follows);
    [[nodiscard]] static bool AdsWanted();

    AdmobController() = default;
    // A copy holds no advertisements: it registers (or, as a duplicate, goes) like any new one.
    AdmobController(const AdmobController& other) : PersistentSingleton<AdmobController>(other) {}

    // A new banner (shown once loaded), interstitial and rewarded video, replacing the ones held.
    void RequestAds();
    // Shows the interstitial if it has loaded; otherwise nothing.
    void ShowInterstialAd();
    // Shows the rewarded video if it has loaded; otherwise publishes GameFail at once.
    void ShowRewardVideoAd();
    [[nodiscard]] bool CanShowRewardedVideoAd() const;
    // From ShowInterstialAd's show until the interstitial's close has come back to the main
    // thread: what the game shows meanwhile is under it.
    [[nodiscard]] bool IsInterstitialShowing() const { return _interstitialShowing; }
    void HideBannerAd();
    // After the player changed the house-ads setting: turned off, the banner goes and the held
    // advertisements are let go at once; turned on, the next game asks for new ones.
    void ApplyAdsSetting();

    // The current advertisements (null before the first RequestAds).
    [[nodiscard]] const std::shared_ptr<sdk::ads::BannerView>& GetBannerView() const { return _bannerView; }
    [[nodiscard]] const std::shared_ptr<sdk::ads::InterstitialAd>& GetInterstitialAd() const {
        return _interstitialAd;
    }
    [[nodiscard]] const std::shared_ptr<sdk::ads::RewardedAd>& GetRewardedAd() const { return _rewardedAd; }

protected:
    // Registers, then initialises the service without waiting for it.
    void Awake() override;

private:
    void RequestRewardedVideo();
    // A notice handler for any thread: hands the reaction over to the main thread.
    [[nodiscard]] std::function<void()> OnMainThread(void (AdmobController::*reaction)());
    template <class Argument>
    [[nodiscard]] std::function<void(Argument)> OnMainThreadIgnoring(void (AdmobController::*reaction)());

    void NoReaction() {}
    void OnRewardedVideoLoaded();
    void OnUserEarnedReward();
    void OnRewardedVideoClosed();
    void OnInterstitialClosed() { _interstitialShowing = false; }

    std::shared_ptr<engine::MainThreadQueue> _mainThread;
    std::shared_ptr<sdk::ads::BannerView> _bannerView;
    std::shared_ptr<sdk::ads::InterstitialAd> _interstitialAd;
    std::shared_ptr<sdk::ads::RewardedAd> _rewardedAd;
    bool _hasWatchedRewardedAd = false;
    bool _interstitialShowing = false;
};
