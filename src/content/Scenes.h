// The scene data: which objects each scene holds and what an editor would have set on them
// (clips, sprites, timings), registered with the engine's scene manager by name. Each scene's
// builder is a file of its own (DemoScene); this one registers them and holds what they share.
#pragma once

#include "content/SceneContent.h"
#include "content/SoundLibrary.h"

#include <cstdint>

class SoundManager;

namespace content {

class Scenes {
public:
    // Shown until the game's own scenes exist: the board view laying out the first blocks of a
    // game and dropping waiting blocks in, the title, and the music.
    static constexpr const char* Demo = "Demo";

    // Sorting orders of the world's layers, back to front.
    static constexpr int32_t BackdropOrder = -100;
    static constexpr int32_t BoardOrder = 0;
    static constexpr int32_t BlockOrder = 10;
    static constexpr int32_t BurstOrder = 20;

    // Registers every scene with the running engine; the builders keep the content alive.
    static void Register(const SceneContent& content);

    // Gives the sound manager every clip of the clip table from the library.
    static void AssignClips(SoundManager& manager, const SoundLibrary& sounds);
};

} // namespace content
