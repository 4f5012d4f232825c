// The scene data of the home scene: the title, the best score and level, the play button with
// its scene change, the music and sound switches, the leaderboard and rate buttons.
#pragma once

#include "content/scenes/SceneContent.h"

class HomeScene;

namespace content {

class HomeSceneContent {
public:
    HomeSceneContent() = delete;

    // Registers the scene with the running engine; the builder keeps the content alive.
    static void Register(const SceneContent& content);
    // Builds the scene's objects in the current scene; returns its controller.
    static HomeScene* Build(const SceneContent& content);
};

} // namespace content
