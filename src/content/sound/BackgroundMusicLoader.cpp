// The music made on its own thread after the first frame, handed over on the main thread.
#include "content/sound/BackgroundMusicLoader.h"

#include "content/sound/SoundLibrary.h"

#include "audio/SoundManager.h"

#include "engine/base/ExceptionText.h"
#include "engine/base/Work.h"

#include <cstdio>
#include <utility>

namespace content {

BackgroundMusicLoader::BackgroundMusicLoader(engine::World& engine, Maker make)
    : _engine(engine), _make(make ? std::move(make) : Maker(&SoundLibrary::MakeMusic)) {
    _hook = _engine.AddFrameHook(engine::FramePhase::FrameEnd, [this] {
        if (_render.valid()) {
            // Where the work has no thread, this is where it runs: in the frame after the ask.
            (void)engine::IsWorkDone(_render);
            return;
        }
        _render = engine::StartWork([make = _make, queue = _engine.GetMainThreadQueue()] {
            engine::AudioClipPtr clip;
            try {
                clip = make();
            } catch (...) {
                // Nothing waits on the render's result, so this line is all that tells of it; the
                // music stays silent and the rest of the game's sound plays on.
                std::fprintf(stderr, "glowtile: the music could not be made (%s); playing on without it\n",
                             engine::CurrentExceptionText().c_str());
                return;
            }
            queue->Post([clip = std::move(clip)] {
                // Every scene's sound manager but the first goes as it wakes; the first is the
                // one left. Without one (a run that builds no scene) the clip has no use.
                if (clip && SoundManager::HasInstance()) {
                    SoundManager::Instance().backgroundMusicClip = clip;
                }
            });
        });
    });
}

BackgroundMusicLoader::~BackgroundMusicLoader() {
    _engine.RemoveFrameHook(_hook);
    WaitUntilMade();
}

void BackgroundMusicLoader::WaitUntilMade() const {
    if (_render.valid()) {
        _render.wait();
    }
}

} // namespace content
