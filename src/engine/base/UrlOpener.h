// Interface through which Application::OpenURL reaches the browser or store.
#pragma once

#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

} // namespace engine
