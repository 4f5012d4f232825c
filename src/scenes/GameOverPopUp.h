// The game-over pop-up: the final and best scores counted up, the replay button growing in, the
// interstitial, the leaderboard and rate buttons.
#pragma once

#include "framework/PopUp.h"

#include "engine/base/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Text.h"

#include <cstdint>
#include <string>
#include <vector>

// The scene data sets the labels, the replay button (an AnimatedButton with an animation
// controller, and a SceneTransition to the game scene bound to the same button), the settings,
// and binds the buttons to the public operations.
class GameOverPopUp final : public engine::Behaviour<GameOverPopUp, PopUp> {
public:
    engine::Handle<engine::Text> _scoreText;
    engine::Handle<engine::Text> _bestScoreText;
    engine::Handle<engine::SceneObject> _replayButton;
    // The "New best!" banner, hidden until a game beats the best; its children named "Spark" fly
    // out of it when it shows.
    engine::Handle<engine::SceneObject> _newBestBanner;
    // One short line, hidden unless the game ended is one the leaderboard does not rank.
    engine::Handle<engine::SceneObject> _unrankedLine;
    std::string _appRateLink;
    // Fraction of the way per second of both count-ups: they run 1 / speed seconds.
    float _scoreTextTransformingSpeed = 1.2f;
    // Seconds for the replay button to grow to full size.
    float _replayButtonScalingUpTime = 0.3f;

    // Counts both scores up from 0 with the ticking sound (none when both are 0); when the counts
    // end, the replay button grows in and the interstitial shows.
    void UpdateData(int64_t score, int64_t bestScore);
    // Whether this game beat the best it started with: the banner grows in and its sparks fly
    // as the counts end, or once the interstitial that opens then is closed (its sound is the
    // scoring's, played when the score passed the best). Set before UpdateData.
    void SetNewBest(bool newBest) { _newBest = newBest; }
    [[nodiscard]] bool IsCelebrating() const;
    // Whether the leaderboard ranks the game just ended; the unranked line shows when not.
    void SetRanked(bool ranked);
    [[nodiscard]] bool SaysUnranked() const;

    // Seconds of the banner's growing in and of the sparks' flight; how far they fly (canvas units).
    static constexpr float BannerGrowSeconds = 0.35f;
    static constexpr float SparkSeconds = 1.1f;
    static constexpr float SparkReach = 420.0f;
    // The next game draws its shapes from the first stage again; the button's transition loads it.
    void ReplayGame();
    // The leaderboard, through the scene.
    void OpenRankPopUp();
    // Opens _appRateLink, trimmed, in the browser or store.
    void Rate();

private:
    engine::Routine Celebrate();
    // The banner's sparks, in their order.
    [[nodiscard]] std::vector<engine::Handle<engine::SceneObject>> Sparks() const;
    engine::Routine FlySparks();

    bool _newBest = false;
};
