// Ad units for testing against a real ads network. Placeholders; the controller does not use them.
#pragma once

#include <string>

struct TestUnitAdIDs {
    static inline std::string App_ID = "glowtile-test-app";
    static inline std::string Banner_AD_ID = "glowtile-test-banner";
    static inline std::string Interstitial_AD_ID = "glowtile-test-interstitial";
    static inline std::string Video_Rewarded_ID = "glowtile-test-rewarded";
};
