// The scene data of the game scene: the board object with the turn loop, the board view, the hint
// and suggestion managers as its children, the pools, the camera, the sound and the scene's
// controller. The full scene (pop-ups, score, ads) builds on this.
#pragma once

#include "content/Scenes.h"

class GameplayManager;

namespace content {

class GameSceneContent {
public:
    GameSceneContent() = delete;

    static constexpr const char* Name = "Game";

    // Sorting orders of the board's overlays, among Scenes' layers.
    static constexpr int32_t HintOrder = 1;
    static constexpr int32_t SuggestionOrder = 15;
    static constexpr int32_t WarningOrder = 30;
    // The ghost is seen through.
    static constexpr float SuggestionAlpha = 0.55f;
    // One swell and fade of the warning layer, in seconds, repeated while the warning is on.
    static constexpr float WarningPulseSeconds = 1.2f;

    // Registers the scene with the running engine; the builder keeps the content alive.
    static void Register(const SceneContent& content);
    // Builds the scene's objects in the current scene; the turn loop is returned for tools and
    // tests, which may set its opening before the first frame.
    static GameplayManager* Build(const SceneContent& content);
};

} // namespace content
