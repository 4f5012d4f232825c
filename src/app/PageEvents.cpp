// The bus's events handed to the page.
#include "app/PageEvents.h"

#include "app/EventLog.h"
#include "bus/EventManager.h"

#include "engine/core/Time.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <string>

#if defined(__EMSCRIPTEN__)
// clang-format off
EM_JS(void, glowtile_page_event, (const char* line), {
    if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(line));
});
// clang-format on
#endif

namespace app {

PageEvents::PageEvents() {
#if defined(__EMSCRIPTEN__)
    // The handler count is ignored, so events that nobody handled reach the page too.
    _observer = EventManager::AddObserver(
        [](const EventKey& key, const std::vector<std::any>& arguments, std::size_t) {
            const std::string line =
                EventLog::Line(engine::Time::frameCount(), engine::Time::time(), key, arguments);
            // The page's side copies the text into a string of its own before this call returns,
            // so the local buffer may go right after.
            glowtile_page_event(line.c_str());
        });
#endif
}

PageEvents::~PageEvents() {
    // Still zero outside a browser, where the constructor registered no observer to remove.
    if (_observer != 0) {
        EventManager::RemoveObserver(_observer);
    }
}

} // namespace app
