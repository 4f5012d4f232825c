/*
 * Compares each new total of the running game with the stored best and lets only a higher one
 * through to the saved data, the leaderboard, the sound and the label. Since the stored best rises
 * with every such total, the next one is measured against it.
 */
#include "scoring/BestScore.h"

#include "audio/SoundManager.h"
#include "interpolation/LerpUtil.h"
#include "persistence/PlayerPrefsManager.h"
#include "scoring/UIDefinition.h"

#include <string>

namespace UI {

void BestScore::Start() {
    if (engine::Text* label = BestScoreText()) {
        label->text = std::to_string(PlayerPrefsManager::Instance().savedData().BestScore());
    }
}

void BestScore::OnGetScoreUpdate(int64_t currentScore) {
    SavedData& savedData = PlayerPrefsManager::Instance().savedData();
    if (savedData.BestScore() >= currentScore) {
        return;
    }
    // Taken before the store below, because savedData is a reference and would then already give
    // the new best, leaving the count-up nothing to count.
    const int64_t oldBestScore = savedData.BestScore();
    // Write-through: every new best of the game stores the record, not only the first.
    savedData.SetBestScore(currentScore);
    // Both functions are tested first, as calling an empty std::function throws.
    if (canUseServices && postToLeaderboard && canUseServices()) {
        postToLeaderboard(currentScore);
    }
    if (!_hasPlayedSound) {
        SoundManager& sound = SoundManager::Instance();
        sound.PlaySound(sound.reachHighScoreSFXClip, 1.0f);
        _hasPlayedSound = true;
    }
    if (engine::Text* label = BestScoreText()) {
        StartRoutine(LerpUtil::TransformText(*label, oldBestScore, currentScore, "",
                                             UIDefinition::TextTransformingSpeed));
    }
}

engine::Text* BestScore::BestScoreText() {
    if (!_bestScoreText) {
        _bestScoreText = GetComponent<engine::Text>();
    }
    return _bestScoreText.Get();
}

} // namespace UI
