// The scene data: which objects each scene holds and what an editor would have set on them
// (clips, sprites, timings), registered with the engine's scene manager by name.
#pragma once

#include "content/ArtLibrary.h"
#include "content/SoundLibrary.h"
#include "content/SpriteLibrary.h"

#include "board/BlockType.h"
#include "board/SquareCoordinate.h"

#include <memory>
#include <span>

class SoundManager;

namespace content {

// The libraries the scene data takes its images and clips from, made once at start-up and
// shared by every scene load.
struct SceneContent {
    std::shared_ptr<const ArtLibrary> art;
    std::shared_ptr<const SoundLibrary> sounds;
    std::shared_ptr<const SpriteLibrary> sprites;
};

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

private:
    static void BuildDemo(const SceneContent& content);
};

} // namespace content
