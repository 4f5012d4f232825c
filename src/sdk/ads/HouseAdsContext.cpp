// Opening a house advertisement's link.
#include "sdk/ads/HouseAdsContext.h"

#include "engine/core/Application.h"

namespace sdk::ads {

// Opens the link in the service's settings; returns false when the service is gone or the link is
// empty.
bool HouseAdState::OpenLink() const {
    const std::shared_ptr<HouseAdsContext> context = Context();
    if (!context || context->settings.link.empty()) {
        return false;
    }
    engine::Application::OpenURL(context->settings.link);
    return true;
}

} // namespace sdk::ads
