// The best-score label: stores, posts and counts up every new best of the running game.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Text.h"

#include <cstdint>
#include <functional>

namespace UI {

// Sits on the object of its text label (engine::Text), which it finds itself. Called only by
// ScoreManager.
//
// The leaderboard belongs to the online services, which scoring may not include; the scene data
// connects them through the two functions below (for example to the games-services controller's
// CanUseServices and PostToLeaderboard). Left empty, nothing is posted.
class BestScore final : public engine::Behaviour<BestScore> {
public:
    // True while the player is signed in to the games service.
    std::function<bool()> canUseServices;
    // Reports a new best to the public leaderboard; its result is not awaited.
    std::function<void(int64_t)> postToLeaderboard;

    // A total above the stored best becomes the best: stored at once, posted when the services
    // can be used, the new-best sound the first time in this game, and a count-up from the old
    // best. A tie is no new best and changes nothing.
    void OnGetScoreUpdate(int64_t currentScore);

    [[nodiscard]] bool HasPlayedSound() const { return _hasPlayedSound; }

protected:
    // The label shows the stored best when the scene starts.
    void Start() override;

private:
    engine::Text* BestScoreText();

    engine::Handle<engine::Text> _bestScoreText;
    bool _hasPlayedSound = false; // once per game, however often the best is beaten again
};

} // namespace UI
