// A house rewarded video.
#include "sdk/ads/HouseRewardedAd.h"

#include <utility>

namespace sdk::ads {

// Shows a rewarded video once per load and finishes it through Close, whether the player skipped
// it or watched it to the end. The loaded flag passes from the worker to Show, which swaps it to
// false, so two calls cannot share one load. Results go out as notices on the worker, while the
// card itself is handled on the main thread.
HouseRewardedAd::HouseRewardedAd(std::weak_ptr<HouseAdsContext> context,
                                 std::shared_ptr<engine::MainThreadQueue> mainThread)
    : _state(std::move(context), std::move(mainThread)) {}

HouseRewardedAd::~HouseRewardedAd() { DestroyOnMainThread(_state.MainThread(), _view); }

void HouseRewardedAd::LoadAd(const AdRequest&) {
    const std::weak_ptr<HouseRewardedAd> self = weak_from_this();
    _state.Load(
        [self] {
            if (const std::shared_ptr<HouseRewardedAd> ad = self.lock()) {
                ad->_state.loaded = true;
                ad->OnAdLoaded.Fire();
            }
        },
        [self](const AdError& error) { FireNotice(self, &RewardedAd::OnAdFailedToLoad, error)(); });
}

void HouseRewardedAd::Show() {
    const std::weak_ptr<HouseRewardedAd> self = weak_from_this();
    const std::shared_ptr<HouseAdsContext> context = _state.Context();
    // One load, one show.
    if (!context || _view || !_state.loaded.exchange(false)) {
        // Sent for a card already on screen too, with the same NotReady error; that card and any
        // newer load are left as they are. If the service has gone, Notify posts nothing.
        _state.Notify(FireNotice(self, &RewardedAd::OnAdFailedToShow,
                                 AdError{AdErrorCode::NotReady, "the video has not loaded"}));
        return;
    }
    _view = context->views.MakeRewardedVideo(
        [self] {
            if (const std::shared_ptr<HouseRewardedAd> ad = self.lock()) {
                ad->Close(false);
            }
        },
        [self] {
            if (const std::shared_ptr<HouseRewardedAd> ad = self.lock()) {
                ad->Close(true);
            }
        });
    _state.Notify(FireNotice(self, &RewardedAd::OnAdOpening));
}

// Skipping passes false and finishing passes true; the card is taken down the same way for both,
// before any notice is queued.
void HouseRewardedAd::Close(bool rewarded) {
    if (engine::SceneObject* view = _view.Get()) {
        view->Destroy();
    }
    _view.Reset();
    const std::weak_ptr<HouseRewardedAd> self = weak_from_this();
    // The worker keeps posting order, so the reward always comes before the close.
    if (rewarded) {
        _state.Notify(FireNotice(self, &RewardedAd::OnUserEarnedReward, Reward{"continue", 1.0}));
    }
    _state.Notify(FireNotice(self, &RewardedAd::OnAdClosed));
}

} // namespace sdk::ads
