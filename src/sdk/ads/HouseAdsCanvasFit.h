// Keeps the house advertisements' canvas inside the screen whatever the window's shape, as an
// ads service sizes its banner in points of the device and never by the window's width alone.
#pragma once

#include "engine/core/Behaviour.h"

namespace sdk::ads {

// On the ads' canvas. Each frame the canvas matches the screen's width on screens narrower than
// its reference resolution and the screen's height otherwise, so the whole reference rectangle
// always shows: the banner then never takes a larger share of the screen's height than of the
// reference's, which is the room a game leaves under its play area for it, and a full-screen
// card's buttons stay on a landscape screen.
class HouseAdsCanvasFit final : public engine::Behaviour<HouseAdsCanvasFit> {
protected:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

} // namespace sdk::ads
