// The scene data: which objects each scene holds and what an editor would have set on them
// (clips, sprites, timings), registered with the engine's scene manager by name.
#pragma once

#include "content/scenes/SceneContent.h"

#include "engine/render/RenderBackend.h"

#include <cstdint>

class SoundManager;

namespace content {

class Scenes {
public:
    // The start screen, where the game begins, and the playing screen.
    static constexpr const char* Home = "Home";
    static constexpr const char* Game = "Game";

    // Sorting orders of the world's layers, back to front.
    static constexpr int32_t BackdropOrder = -100;
    static constexpr int32_t BoardOrder = 0;
    static constexpr int32_t BlockOrder = 10;
    static constexpr int32_t BurstOrder = 20;

    // Seconds of a scene change (half covering, half uncovering) and its colour.
    static constexpr float TransitionSeconds = 0.6f;

    // Pixels per board square at which the game scene shows the board on an output of this size
    // (HiDPI: output pixels, not window points): the cell size to make the art at, so it is
    // shown at its own size.
    [[nodiscard]] static int32_t CellPixelsFor(engine::PixelSize output);

    // Registers every scene with the running engine; the builders keep the content alive.
    static void Register(const SceneContent& content);

    // Gives the sound manager every clip of the clip table from the library (the music only if the
    // library has it: one handed over on its own is kept).
    static void AssignClips(SoundManager& manager, const SoundLibrary& sounds);

    // The run-long managers every scene holds (the sound manager with its clips, the ads and the
    // games-service controllers): the first scene's stay for the whole run and a later scene's
    // copies go away by themselves. The saved data's manager is made by the application.
    static void AddRunManagers(const SceneContent& content);
};

} // namespace content
