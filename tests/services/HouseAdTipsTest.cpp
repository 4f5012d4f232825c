// The house ads' tips: how to play in a few words, then the player's own best and level as the
// saved data holds them now.
#include "services/HouseAdTips.h"

#include "persistence/PlayerPrefsManager.h"
#include "persistence/XMLHelper.h"

#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/Settings.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/SavedDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// True when at least one tip contains the words as a substring, case and punctuation included. The
// full stop in a search such as "level 1." matters: without it "level 12." would match too.
bool Has(const std::vector<std::string>& tips, const std::string& words) {
    return std::any_of(tips.begin(), tips.end(),
                       [&words](const std::string& tip) { return tip.find(words) != std::string::npos; });
}

} // namespace

TEST(HouseAdTips, TheRulesAndControlsThenThePlayersOwnBestAndLevel) {
    const ScopedEnvironment defaultPassphrase(XMLHelper::PassphraseVariable, nullptr);
    const engine::HeadlessEngine headless;
    // The store is replaced before the first Tips() call, so the fresh tips start from settings
    // held in memory.
    engine::Settings::SetStore(std::make_shared<engine::MemorySettingsStore>());
    const std::vector<std::string> fresh = HouseAdTips::Tips();
    EXPECT_TRUE(Has(fresh, "rainbow"));
    EXPECT_TRUE(Has(fresh, "Escape pauses"));
    EXPECT_FALSE(Has(fresh, "best score")) << "no best to speak of yet";
    EXPECT_TRUE(Has(fresh, "level 1."));
    for (const std::string& tip : fresh) {
        EXPECT_LE(std::count(tip.begin(), tip.end(), '\n'), 1) << tip; // two lines at most
        EXPECT_EQ(tip.find("Glow Tile"), std::string::npos) << "a tip, not an advertisement";
    }

    // A reference to the shared saved data: the setters change what the next Tips() call reads,
    // with no reload in between.
    SavedData& saved = PlayerPrefsManager::Instance().savedData();
    saved.SetBestScore(3420);
    saved.SetLevel(6);
    const std::vector<std::string> later = HouseAdTips::Tips();
    EXPECT_TRUE(Has(later, "Your best score: 3420."));
    EXPECT_TRUE(Has(later, "level 6."));
    // The best score tip is the one added. The level tip is in both lists with a different number,
    // so it does not change the count.
    EXPECT_EQ(later.size(), fresh.size() + 1);
}
