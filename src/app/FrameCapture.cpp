// Saves the drawn frame through the platform's read-back.
#include "app/FrameCapture.h"

#include "platform/sdl/PngFile.h"

#include "engine/base/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace app {

namespace {

// Whether the file can be written, tried before any frame is drawn; the reason when it cannot.
// A file made for the try is removed again, so a run stopped early leaves no empty picture.
std::string CannotWrite(const std::string& path) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(path, ignored);
    errno = 0;
    std::ofstream probe(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!probe) {
        const int error = errno;
        return error != 0 ? std::strerror(error) : "it cannot be opened for writing";
    }
    probe.close();
    if (!existed) {
        std::filesystem::remove(path, ignored);
    }
    return {};
}

} // namespace

FrameCapture::FrameCapture(engine::Engine& engine, engine::PlatformBackend& platform, const FrameLoop& loop,
                           std::string path, int64_t frame)
    : _engine(engine) {
    if (!path.empty()) {
        if (const std::string reason = CannotWrite(path); !reason.empty()) {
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
