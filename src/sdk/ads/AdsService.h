// The ads service as the game sees it: initialisation and the three kinds of advertisement.
#pragma once

#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"

#include <functional>
#include <memory>
#include <string>

namespace sdk::ads {

// Called on the main thread. Answers and notices may come from any thread. Releasing an
// advertisement takes it off the screen.
class AdsService {
public:
    virtual ~AdsService() = default;

    // onInitialized may come from any thread; loads need not wait for it.
    virtual void Initialize(std::function<void(InitializationStatus)> onInitialized) = 0;
    [[nodiscard]] virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                                   AdPosition position) = 0;
    [[nodiscard]] virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    [[nodiscard]] virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

} // namespace sdk::ads
