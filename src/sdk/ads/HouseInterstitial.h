// A house interstitial: a full-screen card whose close button appears after 2 s.
#pragma once

#include "sdk/ads/HouseAdsContext.h"
#include "sdk/ads/InterstitialAd.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"

#include <memory>

namespace sdk::ads {

class HouseInterstitial final : public InterstitialAd,
                                public std::enable_shared_from_this<HouseInterstitial> {
public:
    HouseInterstitial(std::weak_ptr<HouseAdsContext> context,
                      std::shared_ptr<engine::MainThreadQueue> mainThread);
    ~HouseInterstitial() override;

    void LoadAd(const AdRequest& request) override;
    [[nodiscard]] bool IsLoaded() const override { return _state.loaded; }
    // Shows the card when loaded; otherwise does nothing (the game only shows a loaded one).
    void Show() override;

    // The card while it is up (null otherwise).
    [[nodiscard]] engine::SceneObject* GetView() const { return _view.Get(); }

private:
    void OnTapped();
    void OnClose();

    HouseAdState _state;
    engine::Handle<engine::SceneObject> _view; // main thread only
};

} // namespace sdk::ads
