// glowtile: reads the command line, starts the SDL back end (a window, or headless), and runs the
// frame loop until the player closes the window, presses Escape, or the asked frames are done.
#include "app/CommandLine.h"
#include "app/DemoView.h"
#include "engine/PlatformEvents.h"
#include "engine/Random.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPlatform.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr int StartFailureExitCode = 1;
constexpr int BadUsageExitCode = 2;
constexpr int32_t FramesPerSecond = 60;

uint32_t ClockSeed() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int Run(platform::SdlPlatform& platform, const app::AppOptions& options) {
    platform.SetTargetFrameRate(FramesPerSecond);
    app::DemoView demo(platform.Renderer());
    engine::PlatformEvents events;
    for (int64_t frame = 1;; ++frame) {
        platform.PumpEvents(events);
        if (events.quitRequested || events.WasPressed(engine::Key::Escape)) {
            return 0;
        }
        demo.Draw(frame);
        const bool last = options.frames && frame >= *options.frames;
        if (last && !options.screenshot.empty()) {
            std::string error;
            if (!platform::PngFile::Save(platform.Renderer().ReadPixels(), options.screenshot, &error)) {
                std::fprintf(stderr, "glowtile: cannot write %s: %s\n", options.screenshot.c_str(),
                             error.c_str());
                return StartFailureExitCode;
            }
        }
        platform.Present();
        if (last) {
            return 0;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const app::CommandLine::Result parsed = app::CommandLine::Parse(argc, argv);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    const app::AppOptions& options = *parsed.options;
    if (!options.artSheet.empty()) {
        std::fprintf(stderr, "glowtile: --art-sheet is not available yet: the game's art is not built in\n");
        return BadUsageExitCode;
    }
    engine::Random::InitState(options.seed ? *options.seed : ClockSeed());

    platform::SdlOptions sdl;
    sdl.headless = options.headless;
    sdl.fullscreen = options.fullscreen;
    sdl.fitToDisplay = !options.size;
    if (options.size) {
        sdl.windowSize = *options.size;
    }
    platform::SdlPlatform::StartResult started = platform::SdlPlatform::Create(sdl);
    if (!started.platform) {
        std::fprintf(stderr, "glowtile: %s\n", started.error.c_str());
        return StartFailureExitCode;
    }
    return Run(*started.platform, options);
}
