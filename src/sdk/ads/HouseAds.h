// House advertisements: the ads service of this game, drawn by its own engine above the game.
#pragma once

#include "sdk/ads/AdsService.h"
#include "sdk/ads/HouseAdsSettings.h"

#include "engine/base/MainThreadQueue.h"

#include <memory>

namespace sdk::ads {

struct HouseAdsContext;

// Loads finish on the service's own worker thread after settings.loadDelay, and every notice
// comes from that thread, as a network service's do; the cards are engine objects on a canvas
// above the game (HouseAdViews). Destruction stops and joins the worker; advertisements that
// outlive the service do nothing more.
class HouseAds final : public AdsService {
public:
    // Throws std::invalid_argument for a null queue.
    HouseAds(std::shared_ptr<engine::MainThreadQueue> mainThread, HouseAdsSettings settings = {});
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void Initialize(std::function<void(InitializationStatus)> onInitialized) override;
    [[nodiscard]] std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                           AdPosition position) override;
    [[nodiscard]] std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    [[nodiscard]] std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    [[nodiscard]] const HouseAdsSettings& GetSettings() const;
    // Blocks until every load and notice due by now has gone out from the worker thread (tests
    // use it with a zero load delay, then step a frame for the main-thread side).
    void WaitForIdle();

private:
    std::shared_ptr<engine::MainThreadQueue> _mainThread;
    std::shared_ptr<HouseAdsContext> _context;
};

} // namespace sdk::ads
