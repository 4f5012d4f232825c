// The pause pop-up: resume, the music and sound-effect switches, quit.
#pragma once

#include "framework/AnimatedButton.h"
#include "framework/PopUp.h"

#include "engine/base/Handle.h"

// The scene data sets the two switch buttons (each with a SpriteSwapper on its object) and binds
// the buttons to the public operations; a switch's picture follows a tap through the SpriteSwapper
// bound to the same button.
class PausePopUp final : public engine::Behaviour<PausePopUp, PopUp> {
public:
    engine::Handle<AnimatedButton> _backgroundMusicButton;
    engine::Handle<AnimatedButton> _sfxMusicButton;

    // The base Init; then the switches show the stored settings, every time the pop-up opens.
    void Init(BaseScene& scene) override;
    // Turns the music over and stores it (the sound manager does both).
    void ChangeBGMMusicState();
    void ChangeSFXMusicState();
    // Ends the application.
    void QuitGame();
    // The game plays on; the pop-up closes.
    void ResumeGame();
};
