// A banner advertisement: a strip at the top or bottom of the screen.
#pragma once

#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/Notice.h"

namespace sdk::ads {

// Operations on the main thread; notices may come from any thread. The service shows the
// banner as soon as it has loaded, unless it has been hidden.
class BannerView {
public:
    virtual ~BannerView() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    Notice<> OnAdLoaded;
    Notice<AdError> OnAdFailedToLoad;
    Notice<> OnAdOpening; // the player opened the advertisement
    Notice<> OnAdClosed;  // and came back from it
    Notice<> OnAdLeavingApplication;
};

} // namespace sdk::ads
