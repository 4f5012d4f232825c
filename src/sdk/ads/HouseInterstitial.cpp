// A house interstitial.
#include "sdk/ads/HouseInterstitial.h"

#include <utility>

namespace sdk::ads {

// Turns each finished load into at most one full-screen card and reports what happens to it
// through the worker. LoadAd sets the loaded flag from the worker thread, Show uses it up on the
// main thread, and OnClose removes the card. The callbacks hold the advertisement weakly, so they
// do nothing once it has gone.
HouseInterstitial::HouseInterstitial(std::weak_ptr<HouseAdsContext> context,
                                     std::shared_ptr<engine::MainThreadQueue> mainThread)
    : _state(std::move(context), std::move(mainThread)) {}

HouseInterstitial::~HouseInterstitial() { DestroyOnMainThread(_state.MainThread(), _view); }

void HouseInterstitial::LoadAd(const AdRequest&) {
    const std::weak_ptr<HouseInterstitial> self = weak_from_this();
    _state.Load(
        [self] {
            if (const std::shared_ptr<HouseInterstitial> ad = self.lock()) {
                ad->_state.loaded = true;
                ad->OnAdLoaded.Fire();
            }
        },
        [self](const AdError& error) { FireNotice(self, &InterstitialAd::OnAdFailedToLoad, error)(); });
}

// The flag is exchanged last, after the context and view tests, so a call made while a card is up
// does not use up a load. A load that finishes behind an open card can therefore be shown after
// OnClose.
void HouseInterstitial::Show() {
    const std::shared_ptr<HouseAdsContext> context = _state.Context();
    // One load, one show.
    if (!context || _view || !_state.loaded.exchange(false)) {
        return;
    }
    const std::weak_ptr<HouseInterstitial> self = weak_from_this();
    _view = context->views.MakeInterstitial(
        [self] {
            if (const std::shared_ptr<HouseInterstitial> ad = self.lock()) {
                ad->OnTapped();
            }
        },
        [self] {
            if (const std::shared_ptr<HouseInterstitial> ad = self.lock()) {
                ad->OnClose();
            }
        });
    _state.Notify(FireNotice(self, &InterstitialAd::OnAdOpening));
}

void HouseInterstitial::OnTapped() {
    if (_state.OpenLink()) {
        _state.Notify(FireNotice(weak_from_this(), &InterstitialAd::OnAdLeavingApplication));
    }
}

void HouseInterstitial::OnClose() {
    if (engine::SceneObject* view = _view.Get()) {
        view->Destroy();
    }
    // Show refuses while _view is set, so the handle is emptied for the next load.
    _view.Reset();
    _state.Notify(FireNotice(weak_from_this(), &InterstitialAd::OnAdClosed));
}

} // namespace sdk::ads
