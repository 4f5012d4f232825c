// The start screen's controller: the music and sound-effect switches, the leaderboard, rating,
// the settings and how to play. Starting a game is the play button's scene transition, set in
// the scene data, which Play runs (after the how-to-play panels, until the player has seen them).
#pragma once

#include "framework/AnimatedButton.h"
#include "framework/BaseScene.h"
#include "scenes/AppRateLink.h"
#include "view/SceneTransition.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"

#include <string>

class HomeScene final : public engine::Behaviour<HomeScene, BaseScene> {
public:
    // [Scene data] the two switches (each with a SpriteSwapper) and the leaderboard pop-up.
    engine::Handle<AnimatedButton> _backgroundMusicButton;
    engine::Handle<AnimatedButton> _sfxMusicButton;
    engine::Handle<engine::SceneObject> _rankPopUp;
    // [Scene data] the statistics pop-up.
    engine::Handle<engine::SceneObject> _statsPopUp;
    // [Scene data] the settings and how-to-play pop-ups, and the play button's scene change.
    engine::Handle<engine::SceneObject> _settingsPopUp;
    engine::Handle<engine::SceneObject> _howToPlayPopUp;
    engine::Handle<SceneTransition> _playTransition;
    // [Scene data] the one Play button, and the row of Play and Continue shown in its place
    // while a game is kept.
    engine::Handle<engine::SceneObject> _playButton;
    engine::Handle<engine::SceneObject> _resumeRow;

    // The page Rate opens.
    static inline std::string appRateLink{AppRateLink};

    void OpenRankPopUp();
    // The player's statistics, with a faded background.
    void OpenStatsPopUp();
    void Rate();
    // The game; before the first one (and whenever the settings ask for it again) the
    // how-to-play panels, whose Done starts it.
    void Play();
    void OpenSettingsPopUp();
    // The how-to-play panels alone (the "?" button): Done only closes them.
    void OpenHowToPlayPopUp();
    // Turns the music over and stores it; the switch's picture is the button's own business.
    void ChangeBGMMusicState();
    void ChangeSFXMusicState();

protected:
    // The switches show the stored settings; Continue beside Play while a game is kept; a fresh
    // leaderboard next time it opens.
    void Start() override;
    // Desktop manners: Escape closes the top pop-up, or leaves the game from the bare screen.
    void Update() override;
};
