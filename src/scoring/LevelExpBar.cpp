/*
 * Turns experience figures into fill fractions and animates the bar image between them with a
 * LerpUtil routine. It keeps no experience itself, so the caller passes totals that already
 * include the latest gain.
 */
#include "scoring/LevelExpBar.h"

#include "interpolation/LerpUtil.h"
#include "scoring/UIDefinition.h"

#include "rules/ScoreRules.h"

namespace UI {

void LevelExpBar::Start() {
    if (engine::UIImage* bar = ProgressBarImage()) {
        bar->SetFillAmount(0.0f);
    }
}

// The old fill is worked out by taking the gain off again: 150 of 200 after a gain of 50 runs from
// 100 / 200 to 150 / 200.
void LevelExpBar::OnNormalUpdate(int32_t currentLevelExp, int32_t addedExp, int32_t currentNeededLevelExp) {
    if (engine::UIImage* bar = ProgressBarImage()) {
        StartRoutine(LerpUtil::TransformSlider(
            *bar, rules::ScoreRules::Fraction(currentLevelExp - addedExp, currentNeededLevelExp),
            rules::ScoreRules::Fraction(currentLevelExp, currentNeededLevelExp),
            UIDefinition::ImageFillingSpeed));
    }
}

// Starts from 0 because the previous fill was measured against the old need.
void LevelExpBar::OnLevelUpUpdate(int32_t currentLevelExp, int32_t currentNeededLevelExp) {
    if (engine::UIImage* bar = ProgressBarImage()) {
        StartRoutine(LerpUtil::TransformSlider(
            *bar, 0.0f, rules::ScoreRules::Fraction(currentLevelExp, currentNeededLevelExp),
            UIDefinition::ImageFillingSpeed));
    }
}

engine::UIImage* LevelExpBar::ProgressBarImage() {
    if (!_progressBarImage) {
        _progressBarImage = GetComponent<engine::UIImage>();
    }
    return _progressBarImage.Get();
}

} // namespace UI
