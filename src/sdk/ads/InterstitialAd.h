// A full-screen advertisement shown between games.
#pragma once

#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/Notice.h"

namespace sdk::ads {

// Operations on the main thread; notices may come from any thread. One load gives one show.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Notice<> OnAdLoaded;
    Notice<AdError> OnAdFailedToLoad;
    Notice<> OnAdOpening;
    Notice<> OnAdClosed;
    Notice<> OnAdLeavingApplication;
};

} // namespace sdk::ads
