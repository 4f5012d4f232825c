// In the browser, the bus's events go to the page as well, one JSON line each (the lines of
// --events), so a script on the page, a test among them, can follow the game.
#pragma once

#include <cstdint>

namespace app {

// While it lives, every event published on the bus calls the page's Module.onGameEvent(line),
// when the page has one. Outside a browser it observes nothing.
class PageEvents {
public:
    PageEvents();
    ~PageEvents();
    PageEvents(const PageEvents&) = delete;
    PageEvents& operator=(const PageEvents&) = delete;

private:
    uint64_t _observer = 0;
};

} // namespace app
