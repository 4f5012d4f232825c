// Which SDL video and audio back ends to try, and in what order, so that a start finds the one
// that works without the failed ones printing their own errors: wayland is not tried when it
// cannot connect (libwayland complains about XDG_RUNTIME_DIR), the drivers that show nothing are
// never picked by themselves, sound servers come before the card, the card only when there is
// one, and the silent driver last, so the mixer is still pulled and clips still end. Where the
// machine has no graphics device, drawing goes through SDL's own software renderer rather than a
// software OpenGL.
#pragma once

#include <string>
#include <vector>

namespace platform {

class SdlDrivers {
public:
    // What the choice depends on, read from the process (Current) or written by a test.
    struct Environment {
        std::string askedVideo;          // SDL_VIDEODRIVER: a driver named by the user wins
        std::string askedAudio;          // SDL_AUDIODRIVER
        std::string waylandDisplay;      // WAYLAND_DISPLAY
        bool runtimeDirIsFolder = false; // XDG_RUNTIME_DIR names a folder
        bool soundCards = false;         // the kernel shows a sound card (/dev/snd)
        std::string askedRender;         // SDL_RENDER_DRIVER
        bool graphicsDevice = false;     // the kernel shows a GPU (/dev/dri, /dev/nvidia0)
    };
    [[nodiscard]] static Environment Current();

    static constexpr const char* SilentAudio = "dummy";

    // The comma-separated list for SDL_HINT_VIDEODRIVER out of the drivers SDL has, or empty when
    // none can show a window. Not used when the user named a driver.
    [[nodiscard]] static std::string VideoDrivers(const std::vector<std::string>& available,
                                                  const Environment& environment);
    // The audio drivers to try one by one, best first; the user's own choice alone if named.
    [[nodiscard]] static std::vector<std::string> AudioDrivers(const Environment& environment);
    // Whether the window is drawn by SDL's software renderer (and its surface shown without a
    // renderer of its own). Without a GPU, OpenGL is itself a software rasteriser that loads a
    // compiler and costs some 90 MB and a tenth of a second before the first frame, for the same
    // 2D batches SDL's software renderer draws. A render driver the user names wins.
    [[nodiscard]] static bool SoftwareDrawing(const Environment& environment);
    // Why there is no window, for the one line the player sees.
    [[nodiscard]] static std::string NoDisplayReason(const Environment& environment);
    // The drivers this SDL was built with, in SDL's own order.
    [[nodiscard]] static std::vector<std::string> AvailableVideoDrivers();

    // ALSA prints its own errors on stderr for every missing card or busy device; the start-up
    // reports what matters in one line of its own. Done through the library SDL loads itself, so
    // the game links no ALSA. Does nothing where ALSA is not installed.
    static void QuietAlsa();
};

} // namespace platform
