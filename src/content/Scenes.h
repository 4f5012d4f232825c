// The scene data: which objects each scene holds and what an editor would have set on them
// (clips, sprites, timings), registered with the engine's scene manager by name.
#pragma once

#include "content/ArtLibrary.h"
#include "content/SoundLibrary.h"

#include <memory>

class SoundManager;

namespace content {

// The libraries the scene data takes its images and clips from, made once at start-up and
// shared by every scene load.
struct SceneContent {
    std::shared_ptr<const ArtLibrary> art;
    std::shared_ptr<const SoundLibrary> sounds;
};

class Scenes {
public:
    // Shown until the game's own scenes exist: the board with a few blocks, the title, music.
    static constexpr const char* Demo = "Demo";

    // Registers every scene with the running engine; the builders keep the content alive.
    static void Register(SceneContent content);

    // Gives the sound manager every clip of the clip table from the library.
    static void AssignClips(SoundManager& manager, const SoundLibrary& sounds);

private:
    static void BuildDemo(const SceneContent& content);
};

} // namespace content
