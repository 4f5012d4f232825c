// The music loop made after the first frame is shown, and handed to the sound manager once made.
// The render is the longest piece of start-up work (some 40 ms and two loop-long buffers); made
// with the rest of the sounds it held the first frame back and sat in memory beside the art being
// packed. The scene's BackgroundMusic starts the music the frame the clip arrives; effects and
// scene changes meanwhile carry on as usual.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

#include <functional>
#include <future>

namespace content {

class BackgroundMusicLoader {
public:
    using Maker = std::function<engine::AudioClipPtr()>;

    // Hooks into the engine's frames: the render starts on a thread of its own at the end of the
    // next frame, and its clip reaches the registered sound manager through the engine's
    // main-thread queue. make is SoundLibrary::MakeMusic unless a test gives its own. A render
    // that throws is one "glowtile: ..." line on stderr, and no music: the game plays on.
    explicit BackgroundMusicLoader(engine::World& engine, Maker make = {});
    // Waits for a render under way (it posts to a queue that outlives the engine, never to the
    // engine itself).
    ~BackgroundMusicLoader();
    BackgroundMusicLoader(const BackgroundMusicLoader&) = delete;
    BackgroundMusicLoader& operator=(const BackgroundMusicLoader&) = delete;

    // The render has started.
    [[nodiscard]] bool Started() const { return _render.valid(); }
    // Blocks until the render has ended and its clip is posted (at once if not started): for
    // tests and tools that step frames afterwards.
    void WaitUntilMade() const;

private:
    engine::World& _engine;
    Maker _make;
    engine::World::HookId _hook = 0;
    std::future<void> _render;
};

} // namespace content
