// The statistics pop-up of the home screen: the player's games on this device (played, best and
// mean score, longest chain, rows, rainbows, time played) and a plot of the last 50 scores.
#pragma once

#include "framework/PopUp.h"

#include "persistence/GameHistory.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Text.h"

#include <cstdint>
#include <string>
#include <vector>

// The scene data sets the value labels, the figures' and the plot's objects (shown only when
// there is a game) with one bar per recent score (children of the plot named "Bar", each with a
// layout rectangle anchored at its foot and an image), and the empty notice.
class StatsPopUp final : public engine::Behaviour<StatsPopUp, PopUp> {
public:
    engine::Handle<engine::Text> _gamesText;
    engine::Handle<engine::Text> _bestText;
    engine::Handle<engine::Text> _meanText;
    engine::Handle<engine::Text> _chainText;
    engine::Handle<engine::Text> _rowsText;
    engine::Handle<engine::Text> _rainbowsText;
    engine::Handle<engine::Text> _timeText;
    engine::Handle<engine::SceneObject> _figures;
    engine::Handle<engine::SceneObject> _plot;
    engine::Handle<engine::SceneObject> _emptyNotice;
    // Canvas units of the tallest bar, and of the bar of any score above 0 at least.
    float _plotHeight = 240.0f;
    float _lowestBar = 6.0f;

    // The base Init; then the figures of the stored history, every time the pop-up opens.
    void Init(BaseScene& scene) override;
    // Shows these figures (what Init does with the stored ones).
    void Show(const GameHistory& history);

    // "1 h 05 min", "12 min 30 s", "45 s".
    [[nodiscard]] static std::string TimeText(double seconds);
    // The bars' heights for these scores, in the plot's units, oldest first.
    [[nodiscard]] std::vector<float> BarHeights(const std::vector<int64_t>& scores) const;
};
