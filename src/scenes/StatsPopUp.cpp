// The statistics pop-up.
#include "scenes/StatsPopUp.h"

#include "engine/render/RectTransform.h"
#include "engine/storage/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* shown = label.Get()) {
        shown->text = text;
    }
}

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

} // namespace

void StatsPopUp::Init(BaseScene& scene) {
    PopUp::Init(scene);
    Show(GameHistory::Load(engine::Settings::Store()));
}

// Fractions are dropped and negative times count as 0. From an hour up the seconds are left out:
// 3905.7 becomes 3905, which is 3905 / 3600 = 1 hour and 65 % 60 = 5 minutes, so "1 h 05 min".
// 59.9 gives "59 s".
std::string StatsPopUp::TimeText(double seconds) {
    const auto whole = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
    char text[48];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld h %02lld min", static_cast<long long>(whole / 3600),
                      static_cast<long long>(whole / 60 % 60));
    } else if (whole >= 60) {
        std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(whole / 60),
                      static_cast<long long>(whole % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(whole));
    }
    return text;
}

// Scales each score against the highest of the list. With the default sizes, scores of 1000, 500,
// 10 and 0 give 240, 120, 6 (raised from 2.4) and 0. The result has one height per score in the
// same order, which Show relies on to match heights to bars.
std::vector<float> StatsPopUp::BarHeights(const std::vector<int64_t>& scores) const {
    // max_element returns the end iterator for an empty list, which must not be dereferenced.
    const int64_t highest = scores.empty() ? 0 : *std::max_element(scores.begin(), scores.end());
    std::vector<float> heights;
    heights.reserve(scores.size());
    for (const int64_t score : scores) {
        if (highest <= 0 || score <= 0) {
            heights.push_back(0.0f);
            continue;
        }
        const float share = static_cast<float>(static_cast<double>(score) / static_cast<double>(highest));
        heights.push_back(std::max(_lowestBar, share * _plotHeight));
    }
    return heights;
}

// Without a game the figures and the plot give way to the notice; the labels are still written, so
// they hold no stale values when shown later.
void StatsPopUp::Show(const GameHistory& history) {
    const bool any = history.gamesPlayed > 0;
    SetActive(_figures, any);
    SetActive(_plot, any);
    SetActive(_emptyNotice, !any);
    SetText(_gamesText, std::to_string(history.gamesPlayed));
    SetText(_bestText, std::to_string(history.bestScore));
    SetText(_meanText, std::to_string(std::llround(history.MeanScore())));
    SetText(_chainText, std::to_string(history.longestChain));
    SetText(_rowsText, std::to_string(history.rowsCleared));
    SetText(_rainbowsText, std::to_string(history.rainbowClears));
    SetText(_timeText, TimeText(history.secondsPlayed));

    engine::SceneObject* plot = _plot.Get();
    if (plot == nullptr) {
        return;
    }
    // Bars are matched by name and kept in child order, so the plot may hold other children, and
    // the order of the "Bar" children decides which score each one shows.
    std::vector<engine::SceneObject*> bars;
    for (engine::SceneObject* child : plot->GetChildren()) {
        if (child->GetName() == "Bar") {
            bars.push_back(child);
        }
    }
    // The newest score is the last bar; with fewer games than bars the plot fills from the left.
    const std::vector<float> heights = BarHeights(history.recentScores);
    for (size_t i = 0; i < bars.size(); ++i) {
        // A score of 0 hides its bar but keeps its place: 100, 0, 50 leaves a gap at the second
        // bar. Bars without a score are hidden too, which clears those of an earlier Show.
        const bool shown = i < heights.size() && heights[i] > 0.0f;
        bars[i]->SetActive(shown);
        if (shown) {
            if (auto* rect = bars[i]->GetComponent<engine::RectTransform>()) {
                rect->sizeDelta.y = heights[i];
            }
        }
    }
}
