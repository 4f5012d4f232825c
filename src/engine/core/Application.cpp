// Static application front over the current engine.
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {

// Holds no state: each call goes to whichever World is current at that moment, so the answers
// change with it.
void Application::Quit() { World::Current().RequestQuit(); }
bool Application::IsQuitRequested() { return World::Current().IsQuitRequested(); }

void Application::OpenURL(const std::string& url) {
    // An empty URL returns before the World is even looked up.
    if (!url.empty()) {
        World::Current().GetUrlOpener().Open(url);
    }
}

int Application::targetFrameRate() { return World::Current().GetTargetFrameRate(); }
void Application::SetTargetFrameRate(int framesPerSecond) {
    World::Current().SetTargetFrameRate(framesPerSecond);
}

} // namespace engine
