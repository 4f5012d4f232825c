// The settings of the house ads: on or off, a load's delay, whether loads are filled, the look.
#pragma once

#include "engine/render/Sprite.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sdk::ads {

enum class AdsMode {
    House, // house advertisements are loaded and shown
    Off,   // nothing ever loads: every load fails with AdsDisabled
};

struct HouseAdsSettings {
    AdsMode mode = AdsMode::House;
    // False makes every load fail with NoFill, as a network with nothing to give does.
    bool fill = true;
    // LoadDelay: a load finishes this long after it was asked for (1 s), on the worker thread.
    std::chrono::milliseconds loadDelay{1000};
    // What the cards say and show; artwork comes from the game's art (null: headline only).
    std::string headline = "Glow Tile Cascade";
    engine::SpritePtr artwork;
    // The game's own tips (how to play, the player's records), asked for on the main thread each
    // time a card is made; the cards show them in turn, each its next one, in one or two lines
    // (split at '\n'). None, or an empty list: the cards show the headline.
    std::function<std::vector<std::string>()> tips;
    // Opened when the player taps an advertisement; empty opens nothing.
    std::string link;
};

} // namespace sdk::ads
