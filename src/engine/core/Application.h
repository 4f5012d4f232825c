// Static application front: quitting, opening links, the target frame rate.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    // The back end's loop ends after the current frame.
    static void Quit();
    [[nodiscard]] static bool IsQuitRequested();
    // Through the engine's UrlOpener (a recording one unless a back end installed another).
    // An empty URL opens nothing.
    static void OpenURL(const std::string& url);
    [[nodiscard]] static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

} // namespace engine
