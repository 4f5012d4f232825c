/*
 * Turns experience totals into a percentage label by starting a count-up routine for each change.
 * Each update works out both ends of its count from its arguments, so the last shown percentage is
 * not kept here. The label is looked up through ProgressPercentText, and an update without one
 * does nothing.
 */
#include "scoring/LevelExpPercentage.h"

#include "interpolation/LerpUtil.h"
#include "scoring/UIDefinition.h"

#include "rules/ScoreRules.h"

#include <algorithm>

namespace UI {

void LevelExpPercentage::Start() {
    if (engine::Text* label = ProgressPercentText()) {
        label->text = "0%";
    }
}

void LevelExpPercentage::OnNormalUpdate(int32_t currentLevelExp, int32_t addedExp,
                                        int32_t currentNeededLevelExp) {
    if (engine::Text* label = ProgressPercentText()) {
        // The old total is rebuilt by taking the gain off again: 300 points, 100 of them new, with
        // a need of 1000 count from 20 to 30.
        const int32_t oldPercent =
            std::clamp(rules::ScoreRules::Percent(currentLevelExp - addedExp, currentNeededLevelExp), 0, 100);
        const int32_t newPercent =
            std::clamp(rules::ScoreRules::Percent(currentLevelExp, currentNeededLevelExp), 0, 100);
        StartRoutine(LerpUtil::TransformText(*label, oldPercent, newPercent, "%",
                                             UIDefinition::TextTransformingSpeed));
    }
}

void LevelExpPercentage::OnLevelUpUpdate(int32_t currentLevelExp, int32_t currentNeededLevelExp) {
    if (engine::Text* label = ProgressPercentText()) {
        StartRoutine(LerpUtil::TransformText(
            *label, 0, rules::ScoreRules::Percent(currentLevelExp, currentNeededLevelExp), "%",
            UIDefinition::TextTransformingSpeed));
    }
}

engine::Text* LevelExpPercentage::ProgressPercentText() {
    if (!_progressPercentText) {
        _progressPercentText = GetComponent<engine::Text>();
    }
    return _progressPercentText.Get();
}

} // namespace UI
