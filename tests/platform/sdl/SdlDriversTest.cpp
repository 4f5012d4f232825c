// The back-end order: a start tries only drivers that can work here, so none of them prints
// its own failure, and the user's named driver always wins.
#include "platform/sdl/SdlDrivers.h"

#include <gtest/gtest.h>

using platform::SdlDrivers;

namespace {

// The order matters, because the expected lists below keep it. The last three names appear in none
// of them, so every case also checks that they are filtered out although they are built in.
const std::vector<std::string> Built = {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

// Each row pairs a display name and a folder flag with the whole joined list, so a wrong order
// fails as well as a wrong member. In the last row the full socket path keeps wayland in although
// the runtime folder is missing, whereas the bare name "wayland-0" without that folder drops it.
TEST(SdlDrivers, VideoListSkipsWhatCannotShowAWindowHere) {
    struct Case {
        const char* label;
        std::string waylandDisplay;
        bool runtimeDirIsFolder;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a desktop session", "wayland-0", true, "x11,wayland,KMSDRM"},
        {"wayland by its default socket name", "", true, "x11,wayland,KMSDRM"},
        {"no runtime folder: libwayland would complain", "wayland-0", false, "x11,KMSDRM"},
        {"no runtime folder, no wayland", "", false, "x11,KMSDRM"},
        {"a socket named by its full path", "/run/user/1000/wayland-0", false, "x11,wayland,KMSDRM"},
    };
    for (const Case& c : cases) {
        // A new environment for each case keeps one row's settings from leaking into the next.
        SdlDrivers::Environment environment;
        environment.waylandDisplay = c.waylandDisplay;
        environment.runtimeDirIsFolder = c.runtimeDirIsFolder;
        EXPECT_EQ(SdlDrivers::VideoDrivers(Built, environment), c.expected) << c.label;
    }
    EXPECT_EQ(SdlDrivers::VideoDrivers({"offscreen", "dummy"}, {}), "");
}

// One environment is changed step by step, so each check depends on the lines before it. Only a
// variable's name is searched for, which leaves the rest of the message free to be reworded.
TEST(SdlDrivers, NoDisplayReasonNamesTheMissingRuntimeFolder) {
    SdlDrivers::Environment environment;
    EXPECT_NE(SdlDrivers::NoDisplayReason(environment).find("DISPLAY"), std::string::npos);
    environment.waylandDisplay = "wayland-0";
    EXPECT_NE(SdlDrivers::NoDisplayReason(environment).find("XDG_RUNTIME_DIR"), std::string::npos);
    environment.runtimeDirIsFolder = true;
    EXPECT_EQ(SdlDrivers::NoDisplayReason(environment).find("XDG_RUNTIME_DIR"), std::string::npos);
}

// Whole vectors are compared, so both order and membership count. A sound card puts "alsa" before
// "dummy", which stays last as the fallback.
TEST(SdlDrivers, AudioTriesServersThenTheCardThenSilence) {
    SdlDrivers::Environment environment;
    EXPECT_EQ(SdlDrivers::AudioDrivers(environment),
              (std::vector<std::string>{"pulseaudio", "pipewire", "dummy"}));
    environment.soundCards = true;
    EXPECT_EQ(SdlDrivers::AudioDrivers(environment),
              (std::vector<std::string>{"pulseaudio", "pipewire", "alsa", "dummy"}));
    // The sound card is still set here, yet the named driver replaces the whole list, fallback
    // included.
    environment.askedAudio = "alsa";
    EXPECT_EQ(SdlDrivers::AudioDrivers(environment), (std::vector<std::string>{"alsa"}));
}

TEST(SdlDrivers, SoftwareDrawingOnlyWithoutAGpuAndUnlessTheUserNamedARenderer) {
    struct Case {
        const char* label;
        std::string askedRender;
        bool graphicsDevice;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no GPU: OpenGL would be a software rasteriser", "", false, true},
        {"a GPU draws through OpenGL", "", true, false},
        {"the user's renderer wins without a GPU", "opengl", false, false},
        {"and with one", "software", true, false},
    };
    for (const Case& c : cases) {
        SdlDrivers::Environment environment;
        environment.askedRender = c.askedRender;
        environment.graphicsDevice = c.graphicsDevice;
        EXPECT_EQ(SdlDrivers::SoftwareDrawing(environment), c.expected) << c.label;
    }
}

// This asks the SDL library linked into the test, not the fixed list above. The window tests in
// SdlPlatformTest.cpp need this driver.
TEST(SdlDrivers, TheBuiltSdlHasTheOffscreenDriverTheTestsUse) {
    const std::vector<std::string> available = SdlDrivers::AvailableVideoDrivers();
    EXPECT_NE(std::find(available.begin(), available.end(), "offscreen"), available.end());
}

} // namespace
