// The score of the running game: turns every wave of cleared rows into points and tells the
// score, best-score and pop-up pieces.
#pragma once

#include "common/Singleton.h"
#include "scoring/BestScore.h"
#include "scoring/PopUpScore.h"
#include "scoring/Score.h"

#include "engine/base/Handle.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace UI {

// A scene-scoped single instance: it and the score die with the game scene, and the score is not
// part of the saved data (only the best is; a resumed game starts from its kept score).
// Subscribes to ClearRows when created and stays subscribed until the scene's bus goes.
//
// Handler order on ClearRows: the scene data creates ScoreManager first, then PopUpCombo, then
// LevelExpManager, so the handlers run in that order. The score reads the level before the level
// handler can raise it, so a wave's points and its experience are always the same number, and the
// wave that levels up still scores at the old level.
class ScoreManager final : public Singleton<ScoreManager> {
public:
    // Scene data: the three display pieces. One left unset is simply not told.
    void SetScore(Score* score) { _score = score; }
    void SetBestScore(BestScore* bestScore) { _bestScore = bestScore; }
    void SetPopUpScore(PopUpScore* popUpScore) { _popUpScore = popUpScore; }
    // Scene data: the score the game starts from, read once at the start (a resumed game's; a
    // new game's is 0). Unset: 0.
    void SetStartingScoreQuery(std::function<int64_t()> startingScore) {
        _startingScore = std::move(startingScore);
    }

    // Read by the continue and game-over pop-ups.
    [[nodiscard]] int64_t CurrentScore() const { return _currentScore; }

    // (base + base x level) x combosCount with the level of the saved data now; then, in this
    // order, the score label, the best score and the pop-up number.
    void OnClearRows(int32_t clearRows, int32_t combosCount);

protected:
    void Awake() override;
    // A game that starts above 0 counts its label up to it.
    void Start() override;

private:
    engine::Handle<Score> _score;
    engine::Handle<BestScore> _bestScore;
    engine::Handle<PopUpScore> _popUpScore;
    std::function<int64_t()> _startingScore;
    int64_t _currentScore = 0;
};

} // namespace UI
