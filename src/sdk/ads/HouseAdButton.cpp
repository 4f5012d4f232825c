// A tappable part of a house advertisement.
#include "sdk/ads/HouseAdButton.h"

#include "engine/input/Input.h"

#include <algorithm>

namespace sdk::ads {

void HouseAdButton::OnPointerClick(const engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerButton::Left || !onClick) {
        return;
    }
    // A handler may destroy this very button; call a copy.
    const std::function<void()> action = onClick;
    action();
}

void HouseAdButton::Update() {
    if (!onClick || std::none_of(keys.begin(), keys.end(),
                                 [](engine::Key key) { return engine::Input::GetKeyDown(key); })) {
        return;
    }
    const std::function<void()> action = onClick;
    action();
}

} // namespace sdk::ads
