// The pause pop-up: resume, the music and sound-effect switches, the settings, quit.
#pragma once

#include "framework/AnimatedButton.h"
#include "framework/PopUp.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"

// The scene data sets the two switch buttons (each with a SpriteSwapper on its object) and binds
// the buttons to the public operations; a switch's picture follows a tap through the SpriteSwapper
// bound to the same button.
class PausePopUp final : public engine::Behaviour<PausePopUp, PopUp> {
public:
    engine::Handle<AnimatedButton> _backgroundMusicButton;
    engine::Handle<AnimatedButton> _sfxMusicButton;
    // The settings pop-up, opened over this one.
    engine::Handle<engine::SceneObject> _settingsPopUp;

    // The base Init; then the switches show the stored settings, every time the pop-up opens.
    void Init(BaseScene& scene) override;
    // Turns the music over and stores it (the sound manager does both).
    void ChangeBGMMusicState();
    void ChangeSFXMusicState();
    // Opens the settings over the pause pop-up, which stays open under them.
    void OpenSettings();
    // Ends the application.
    void QuitGame();
    // The game plays on; the pop-up closes.
    void ResumeGame();
};
