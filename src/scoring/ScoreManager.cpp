/*
 * Keeps the running total and passes each change on to the displays. Start sets the total from the
 * optional query, and OnClearRows adds to it for each ClearRows event.
 */
#include "scoring/ScoreManager.h"

#include "bus/EventManager.h"
#include "persistence/PlayerPrefsManager.h"

#include "rules/ScoreRules.h"

namespace UI {

void ScoreManager::Awake() {
    Singleton<ScoreManager>::Awake();
    EventManager::Subscribe<GameEventType::ClearRows>(this, &ScoreManager::OnClearRows);
}

void ScoreManager::Start() {
    _currentScore = _startingScore ? _startingScore() : 0;
    if (_currentScore == 0) {
        return;
    }
    if (Score* score = _score.Get()) {
        // Passing the total as the gain too makes the label count from 0.
        score->OnGetScoreUpdate(_currentScore, _currentScore);
    }
}

void ScoreManager::OnClearRows(int32_t clearRows, int32_t combosCount) {
    const int32_t level = PlayerPrefsManager::Instance().savedData().Level();
    const int64_t addedScore = rules::ScoreRules::AddedScore(clearRows, level, combosCount);
    // Raised before the displays are told, because Score takes addedScore off the total to find
    // where its count begins.
    _currentScore += addedScore;
    if (Score* score = _score.Get()) {
        score->OnGetScoreUpdate(_currentScore, addedScore);
    }
    if (BestScore* bestScore = _bestScore.Get()) {
        bestScore->OnGetScoreUpdate(_currentScore);
    }
    if (PopUpScore* popUpScore = _popUpScore.Get()) {
        popUpScore->OnGetScoreUpdate(addedScore, combosCount);
    }
}

} // namespace UI
