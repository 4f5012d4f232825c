// Saves the drawn frame through the platform's read-back.
#include "app/FrameCapture.h"

#include "platform/sdl/AtomicFile.h"
#include "platform/sdl/PngFile.h"

#include "engine/base/Utf8.h"

#include <cstdio>

namespace app {

FrameCapture::FrameCapture(engine::Engine& engine, engine::PlatformBackend& platform, const FrameLoop& loop,
                           std::string path, int64_t frame)
    : _engine(engine) {
    if (!path.empty()) {
        // The same try the save makes, with an empty temporary file that goes again: a run
        // stopped early leaves no picture, and the target is not touched until its frame.
        if (const std::string reason = platform::AtomicFile::CannotWrite(path); !reason.empty()) {
            std::fprintf(stderr, "glowtile: cannot write %s: %s\n", engine::Quoted(path).c_str(),
                         reason.c_str());
            _failed = true;
            _engine.RequestQuit();
            return;
        }
    }
    _hook = engine.AddFrameHook(
        engine::FramePhase::Draw, [this, &platform, &loop, path = std::move(path), frame] {
            if (path.empty() || loop.Frame() != frame) {
                return;
            }
            std::string error;
            if (!platform::PngFile::Save(platform.Renderer().ReadPixels(), path, &error)) {
                std::fprintf(stderr, "glowtile: cannot write %s: %s\n", engine::Quoted(path).c_str(),
                             engine::EscapeControlCharacters(error).c_str());
                _failed = true;
                _engine.RequestQuit();
            }
        });
}

FrameCapture::~FrameCapture() {
    if (_hook != 0) {
        _engine.RemoveFrameHook(_hook);
    }
}

} // namespace app
