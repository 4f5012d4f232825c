// House advertisements.
#include "sdk/ads/HouseAds.h"

#include "sdk/ads/HouseAdsContext.h"
#include "sdk/ads/HouseBanner.h"
#include "sdk/ads/HouseInterstitial.h"
#include "sdk/ads/HouseRewardedAd.h"

#include <stdexcept>
#include <utility>

namespace sdk::ads {

// Builds one context for the whole service and gives it to every advertisement created here,
// together with the main-thread queue. The service owns the context, while the advertisements hold
// it weakly and keep the queue themselves, so they can still remove their views after the service
// has gone. Initialize answers through the same worker that carries load results and notices.
HouseAds::HouseAds(std::shared_ptr<engine::MainThreadQueue> mainThread, HouseAdsSettings settings)
    : _mainThread(std::move(mainThread)) {
    if (!_mainThread) {
        throw std::invalid_argument("HouseAds needs the engine's main-thread queue");
    }
    _context = std::make_shared<HouseAdsContext>(_mainThread, std::move(settings));
}

HouseAds::~HouseAds() = default;

void HouseAds::Initialize(std::function<void(InitializationStatus)> onInitialized) {
    if (!onInitialized) {
        return;
    }
    // Worked out before posting, so the task carries a plain bool and reads nothing from the
    // context when it runs. With ads off the callback still runs, with false.
    const bool enabled = _context->settings.mode == AdsMode::House;
    _context->worker.Post({},
                          [onInitialized = std::move(onInitialized), enabled] { onInitialized({enabled}); });
}

// The unit identifier names the advertiser's slot; every house slot shows the same house card.
std::shared_ptr<BannerView> HouseAds::CreateBanner(const std::string&, AdSize size, AdPosition position) {
    return std::make_shared<HouseBanner>(_context, _mainThread, size, position);
}

std::shared_ptr<InterstitialAd> HouseAds::CreateInterstitial(const std::string&) {
    return std::make_shared<HouseInterstitial>(_context, _mainThread);
}

std::shared_ptr<RewardedAd> HouseAds::CreateRewardedAd(const std::string&) {
    return std::make_shared<HouseRewardedAd>(_context, _mainThread);
}

const HouseAdsSettings& HouseAds::GetSettings() const { return _context->settings; }

void HouseAds::WaitForIdle() { _context->worker.WaitForIdle(); }

} // namespace sdk::ads
