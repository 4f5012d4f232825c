// A tappable part of a house advertisement (the card itself, its close or skip button).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/PlatformEvents.h"
#include "engine/input/PointerClickHandler.h"

#include <functional>
#include <vector>

namespace sdk::ads {

// Put it on an object with a raycast-target image; the primary pointer button only.
class HouseAdButton : public engine::Behaviour<HouseAdButton>, public engine::IPointerClickHandler {
public:
    std::function<void()> onClick;
    // Keys that press it as a tap does while it is shown (a gamepad's B and Start are Escape).
    std::vector<engine::Key> keys;

    void OnPointerClick(const engine::PointerEventData& eventData) override;

protected:
    void Update() override;
};

} // namespace sdk::ads
