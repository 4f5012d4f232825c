// Reads and writes PNG files as engine images (screenshots, art sheets, test references).
#pragma once

#include "engine/render/Image.h"

#include <optional>
#include <string>

namespace platform {

class PngFile {
public:
    // False (and the reason in error, when given) if the file could not be written.
    [[nodiscard]] static bool Save(const engine::Image& image, const std::string& path,
                                   std::string* error = nullptr);
    [[nodiscard]] static std::optional<engine::Image> Load(const std::string& path);
    // Ends SDL_image's use, if a picture was ever read or written; with SDL's own end.
    static void Quit();
};

} // namespace platform
