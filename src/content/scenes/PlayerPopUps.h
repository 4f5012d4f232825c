// The pop-ups a player opens from the home screen and the pause pop-up: the settings, and how to
// play with its three animated panels.
#pragma once

#include "content/scenes/SceneContent.h"

#include "engine/core/SceneObject.h"

class HowToPlayPopUp;
class SettingsPopUp;

namespace content {

class PlayerPopUps {
public:
    PlayerPopUps() = delete;

    // Closed pop-ups on the canvas, their widgets bound to the controller.
    static SettingsPopUp* SettingsPanel(const SceneContent& content, engine::SceneObject* canvas);
    static HowToPlayPopUp* HowToPlayPanel(const SceneContent& content, engine::SceneObject* canvas);
};

} // namespace content
