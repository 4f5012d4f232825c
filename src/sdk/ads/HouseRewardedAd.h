// A house rewarded video: a full-screen card with a 5 s progress bar and a "Skip" button.
#pragma once

#include "sdk/ads/HouseAdsContext.h"
#include "sdk/ads/RewardedAd.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"

#include <memory>

namespace sdk::ads {

// Watched to the end: OnUserEarnedReward, then OnAdClosed. Skipped: OnAdClosed only.
class HouseRewardedAd final : public RewardedAd, public std::enable_shared_from_this<HouseRewardedAd> {
public:
    HouseRewardedAd(std::weak_ptr<HouseAdsContext> context,
                    std::shared_ptr<engine::MainThreadQueue> mainThread);
    ~HouseRewardedAd() override;

    void LoadAd(const AdRequest& request) override;
    [[nodiscard]] bool IsLoaded() const override { return _state.loaded; }
    void Show() override;

    // The card while it is up (null otherwise).
    [[nodiscard]] engine::SceneObject* GetView() const { return _view.Get(); }

private:
    void Close(bool rewarded);

    HouseAdState _state;
    engine::Handle<engine::SceneObject> _view; // main thread only
};

} // namespace sdk::ads
