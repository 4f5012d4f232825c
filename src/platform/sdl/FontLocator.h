// Finds the game's font file through fontconfig.
#pragma once

#include <future>
#include <optional>
#include <string>

namespace platform {

class FontLocator {
public:
    static constexpr const char* DefaultFamily = "DejaVu Sans";
    static constexpr const char* DefaultFontPackage = "fonts-dejavu-core";
    // Where the browser build's page keeps the default family's regular face.
    static constexpr const char* BundledFontFile = "/fonts/DejaVuSans.ttf";

    // The file of a regular face of exactly this family, or nullopt when it is not installed
    // (fontconfig's nearest substitute is not accepted: the layout is measured for this font).
    [[nodiscard]] static std::optional<std::string> FindFamily(const std::string& family);
    // FindFamily on a thread of its own: fontconfig reads its whole configuration first, which
    // takes milliseconds better spent starting everything else meanwhile.
    using Lookup = std::shared_future<std::optional<std::string>>;
    [[nodiscard]] static Lookup StartFinding(const std::string& family);
};

} // namespace platform
