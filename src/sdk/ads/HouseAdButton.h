// A tappable part of a house advertisement (the card itself, its close or skip button).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/PointerClickHandler.h"

#include <functional>

namespace sdk::ads {

// Put it on an object with a raycast-target image; the primary pointer button only.
class HouseAdButton : public engine::Behaviour<HouseAdButton>, public engine::IPointerClickHandler {
public:
    std::function<void()> onClick;

    void OnPointerClick(const engine::PointerEventData& eventData) override;
};

} // namespace sdk::ads
