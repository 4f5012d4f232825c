// A house banner: a strip drawn by the game's engine, shown once it has loaded.
#pragma once

#include "sdk/ads/BannerView.h"
#include "sdk/ads/HouseAdsContext.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"

#include <memory>

namespace sdk::ads {

class HouseBanner final : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    HouseBanner(std::weak_ptr<HouseAdsContext> context, std::shared_ptr<engine::MainThreadQueue> mainThread,
                AdSize size, AdPosition position);
    // Takes the strip off the screen (on the main thread, wherever the last owner let go).
    ~HouseBanner() override;

    void LoadAd(const AdRequest& request) override;
    [[nodiscard]] bool IsLoaded() const override { return _state.loaded; }
    void Show() override;
    void Hide() override;

    // The strip, once a load has finished (null before).
    [[nodiscard]] engine::SceneObject* GetView() const { return _view.Get(); }

private:
    void OnLoadedOnMainThread();
    void OnTapped();

    HouseAdState _state;
    AdSize _size;
    AdPosition _position;
    bool _hidden = false;                      // main thread only
    engine::Handle<engine::SceneObject> _view; // main thread only
};

} // namespace sdk::ads
