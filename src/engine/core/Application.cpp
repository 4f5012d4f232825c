// Static application front over the current engine.
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {

void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::IsQuitRequested() { return Engine::Current().IsQuitRequested(); }

void Application::OpenURL(const std::string& url) {
    if (!url.empty()) {
        Engine::Current().GetUrlOpener().Open(url);
    }
}

int Application::targetFrameRate() { return Engine::Current().GetTargetFrameRate(); }
void Application::SetTargetFrameRate(int framesPerSecond) {
    Engine::Current().SetTargetFrameRate(framesPerSecond);
}

} // namespace engine
