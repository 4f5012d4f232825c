// Reads and writes PNG files as engine images (screenshots, art sheets, test references).
#pragma once

#include "engine/render/Image.h"

#include <optional>
#include <string>

namespace platform {

class PngFile {
public:
    // Encodes the picture in memory, then writes it through AtomicFile: the file at path is then
    // the whole picture, or it is left as it was (none at all if there was none). False, and
    // the reason in error when given, if it could not be written.
    [[nodiscard]] static bool Save(const engine::Image& image, const std::string& path,
                                   std::string* error = nullptr);
    [[nodiscard]] static std::optional<engine::Image> Load(const std::string& path);
    // Ends SDL_image's use, if a picture was ever read or written; with SDL's own end.
    static void Quit();
};

} // namespace platform
