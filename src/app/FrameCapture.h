// Writes one frame of the run as a PNG file: the screenshot of --screenshot and the art sheet.
#pragma once

#include "app/FrameLoop.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/PlatformBackend.h"

#include <cstdint>
#include <string>

namespace app {

class FrameCapture {
public:
    // Writes the frame `frame` of the loop (counted from 1) to path, once it is drawn and before
    // it is shown: a Draw hook added after the presentation's own. An empty path writes nothing.
    // The picture is written whole or not at all (platform::AtomicFile). A file that cannot be
    // written is one line on stderr naming it and the reason, and ends the run (Failed()): tried
    // at once, so a missing folder stops the run before its frames, and again when the frame is
    // saved, where a full disk leaves the old file, or none, in place.
    FrameCapture(engine::Engine& engine, engine::PlatformBackend& platform, const FrameLoop& loop,
                 std::string path, int64_t frame);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    [[nodiscard]] bool Failed() const { return _failed; }

private:
    engine::Engine& _engine;
    engine::Engine::HookId _hook = 0;
    bool _failed = false;
};

} // namespace app
