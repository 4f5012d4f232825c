#include "scoring/Score.h"

#include "interpolation/LerpUtil.h"
#include "scoring/UIDefinition.h"

namespace UI {

void Score::Start() {
    if (engine::Text* label = ScoreText()) {
        label->text = "0";
    }
}

void Score::OnGetScoreUpdate(int64_t currentScore, int64_t addedScore) {
    if (engine::Text* label = ScoreText()) {
        StartRoutine(LerpUtil::TransformText(*label, currentScore - addedScore, currentScore, "",
                                             UIDefinition::TextTransformingSpeed));
    }
}

// Found on first use, so a label added after this component (or by a clone) is still found.
engine::Text* Score::ScoreText() {
    if (!_scoreText) {
        _scoreText = GetComponent<engine::Text>();
    }
    return _scoreText.Get();
}

} // namespace UI
