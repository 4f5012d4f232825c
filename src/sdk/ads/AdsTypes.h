// The values the ads service speaks in: requests, sizes, positions, errors, rewards.
#pragma once

#include <cstdint>
#include <string>

namespace sdk::ads {

// What a load asks for. The game asks for nothing in particular: an empty request.
struct AdRequest {};

// A banner's size in density-independent points; Banner is the standard 320 x 50 strip.
struct AdSize {
    int32_t width = 320;
    int32_t height = 50;

    static constexpr AdSize Banner() { return {320, 50}; }
    constexpr bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

enum class AdErrorCode {
    NoFill,      // the service had no advertisement to give
    AdsDisabled, // ads are switched off
    NotReady,    // shown before it had loaded, or shown twice
    InternalError,
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

// What the player earns by watching a rewarded video to the end.
struct Reward {
    std::string type;
    double amount = 0.0;
};

struct InitializationStatus {
    bool adsEnabled = false;
};

} // namespace sdk::ads
