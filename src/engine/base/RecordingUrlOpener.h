// The default URL opener: opens nothing and records every URL, for headless runs and tests.
#pragma once

#include "engine/base/UrlOpener.h"

#include <string>
#include <vector>

namespace engine {

class RecordingUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override { _opened.push_back(url); }
    [[nodiscard]] const std::vector<std::string>& GetOpened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

} // namespace engine
