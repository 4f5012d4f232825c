// The publisher's ad units. Placeholders: the values of the publisher's ads account go here.
#pragma once

#include <string>

// App_ID is the application's identifier with the ads service; the game itself never reads it.
struct UnitAdIDs {
    static inline std::string App_ID = "glowtile-house-app";
    static inline std::string Banner_AD_ID = "glowtile-house-banner";
    static inline std::string Interstitial_AD_ID = "glowtile-house-interstitial";
    static inline std::string Video_Rewarded_ID = "glowtile-house-rewarded";
};
