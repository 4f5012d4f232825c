// A rewarded video: the player earns a reward by watching it to the end.
#pragma once

#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/Notice.h"

namespace sdk::ads {

// Operations on the main thread; notices may come from any thread. One load gives one show.
// A video watched to the end reports OnUserEarnedReward before its OnAdClosed; a video closed
// early reports only OnAdClosed.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    virtual void LoadAd(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // A video that has not loaded reports OnAdFailedToShow instead.
    virtual void Show() = 0;

    Notice<> OnAdLoaded;
    Notice<AdError> OnAdFailedToLoad;
    Notice<> OnAdOpening;
    Notice<AdError> OnAdFailedToShow;
    Notice<Reward> OnUserEarnedReward;
    Notice<> OnAdClosed;
};

} // namespace sdk::ads
