// A house banner.
#include "sdk/ads/HouseBanner.h"

#include <utility>

namespace sdk::ads {

// Loads a banner on the worker, then builds and controls its strip on the main thread. A filled
// load sets the loaded flag and fires OnAdLoaded before it posts the strip's creation, so IsLoaded
// can be true while GetView is still null. The load and tap callbacks hold the banner weakly, so
// neither a pending load nor the strip keeps it alive.
HouseBanner::HouseBanner(std::weak_ptr<HouseAdsContext> context,
                         std::shared_ptr<engine::MainThreadQueue> mainThread, AdSize size,
                         AdPosition position)
    : _state(std::move(context), std::move(mainThread)), _size(size), _position(position) {}

HouseBanner::~HouseBanner() { DestroyOnMainThread(_state.MainThread(), _view); }

void HouseBanner::LoadAd(const AdRequest&) {
    const std::weak_ptr<HouseBanner> self = weak_from_this();
    _state.Load(
        [self, mainThread = _state.MainThread()] {
            if (const std::shared_ptr<HouseBanner> banner = self.lock()) {
                banner->_state.loaded = true;
                banner->OnAdLoaded.Fire();
                // The strip itself is the engine's, so it goes up on the main thread.
                mainThread->Post([self] {
                    // Locked again because the last owner may let go between the worker's post and
                    // this task running.
                    if (const std::shared_ptr<HouseBanner> live = self.lock()) {
                        live->OnLoadedOnMainThread();
                    }
                });
            }
        },
        [self](const AdError& error) { FireNotice(self, &BannerView::OnAdFailedToLoad, error)(); });
}

// Builds the strip on the first finished load; a later load keeps the existing strip and only
// applies its visibility again.
void HouseBanner::OnLoadedOnMainThread() {
    if (!_view) {
        const std::shared_ptr<HouseAdsContext> context = _state.Context();
        if (!context) {
            return;
        }
        const std::weak_ptr<HouseBanner> self = weak_from_this();
        _view = context->views.MakeBanner(_size, _position, [self] {
            if (const std::shared_ptr<HouseBanner> banner = self.lock()) {
                banner->OnTapped();
            }
        });
    }
    // A Hide made before the strip existed could only set _hidden, so it takes effect here.
    _view->SetActive(!_hidden);
}

void HouseBanner::Show() {
    _hidden = false;
    if (engine::SceneObject* view = _view.Get()) {
        view->SetActive(true);
    }
}

void HouseBanner::Hide() {
    _hidden = true;
    if (engine::SceneObject* view = _view.Get()) {
        view->SetActive(false);
    }
}

// A tap opens the advertisement: the link, when there is one, leaves the game for the browser.
void HouseBanner::OnTapped() {
    // With a link the worker gets OnAdOpening, OnAdLeavingApplication, OnAdClosed in that order;
    // without one, only the first and last.
    const std::weak_ptr<HouseBanner> self = weak_from_this();
    _state.Notify(FireNotice(self, &BannerView::OnAdOpening));
    if (_state.OpenLink()) {
        _state.Notify(FireNotice(self, &BannerView::OnAdLeavingApplication));
    }
    _state.Notify(FireNotice(self, &BannerView::OnAdClosed));
}

} // namespace sdk::ads
