// The house ads' tips.
#include "services/HouseAdTips.h"

#include "persistence/PlayerPrefsManager.h"

// Builds the list afresh on each call: seven fixed tips first, then lines made from the saved data
// as it stands at that moment.
std::vector<std::string> HouseAdTips::Tips() {
    std::vector<std::string> tips{
        "Drag a block sideways along its row;\nlet go, and everything falls.",
        "A full row clears, and what falls\ninto a new full row clears again.",
        "A rainbow block in a full row\ntakes every block touching it.",
        "No move for five seconds? When a move\ncan clear a row, the game shows it.",
        "Each level adds to the points\nof every row you clear.",
        "A full board ends the game: one\nvideo a game lets you play on.",
        "Escape pauses the game;\nthe settings are behind the gear.",
    };
    const SavedData& saved = PlayerPrefsManager::Instance().savedData();
    // With a best score of 0 there is no record to show yet, so the list has eight tips; from the
    // first score on it has nine.
    if (saved.BestScore() > 0) {
        tips.push_back("Your best score: " + std::to_string(saved.BestScore()) + ".\nCan you beat it?");
    }
    tips.push_back("You are at level " + std::to_string(saved.Level()) + ".\nClear rows to reach the next.");
    return tips;
}
