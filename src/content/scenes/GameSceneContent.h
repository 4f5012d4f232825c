// The scene data of the game scene: the camera, the board object with the turn loop and its
// children (the board view, the hint and suggestion managers), the pools, the score, best and
// level above the board, the pop-up number and combo badges over it, the pause button, the
// blocker, the four pop-ups (pause, continue, game over, leaderboard) and the scene's controller.
#pragma once

#include "engine/base/Vector.h"

#include "content/scenes/Scenes.h"

#include <cstdint>

class GameplayManager;

namespace content {

class GameSceneContent {
public:
    GameSceneContent() = delete;

    static constexpr const char* Name = Scenes::Game;

    // Half the camera's view height, in world units, on screens as wide as 9:16 or wider: the
    // board's 14.7 units, 2.5 above it for the score and level, 1.6 below it for the banner.
    static constexpr float CameraSize = 9.4f;
    static constexpr float RoomBelowBoard = 1.6f;

    // Settings of the scene's components.
    static constexpr int32_t ContinueCountDownSeconds = 5;
    static constexpr float ScoreTextTransformingSpeed = 1.2f; // fraction per second: 1 / 1.2 s
    static constexpr float ReplayButtonScalingUpTime = 0.3f;  // seconds
    static constexpr float LevelUpEffectDuration = 0.4f;      // seconds

    // Sorting orders of the board's overlays, among Scenes' layers.
    static constexpr int32_t HintOrder = 1;
    static constexpr int32_t SuggestionOrder = 15;
    static constexpr int32_t WarningOrder = 30;
    // The keys' focus ring: over the blocks and their bursts, under the warning.
    static constexpr int32_t FocusOrder = 25;
    // The sparks that fly out of the "New best!" banner.
    static constexpr int32_t NewBestSparks = 16;
    static constexpr engine::Color FocusColor{1.0f, 0.9f, 0.45f, 0.95f};
    // The ghost is seen through.
    static constexpr float SuggestionAlpha = 0.55f;
    // One swell and fade of the warning layer, in seconds, repeated while the warning is on.
    static constexpr float WarningPulseSeconds = 1.2f;

    // Registers the scene with the running engine; the builder keeps the content alive.
    static void Register(const SceneContent& content);
    // Builds the scene's objects in the current scene; the turn loop is returned for tools and
    // tests, which may set its opening before the first frame.
    static GameplayManager* Build(const SceneContent& content);
    // Only the board and what it needs to be played (the sound manager, the pools, the camera,
    // the backdrop, the board object with the turn loop and its children), in the current scene: for tests
    // and tools of the turn loop. Without the scene's controller the board is always played.
    static GameplayManager* BuildBoard(const SceneContent& content);
};

} // namespace content
