// PNG through SDL_image, converting to and from the engine's RGBA8 rows.
#include "platform/sdl/PngFile.h"

#include "platform/sdl/SdlHandles.h"

#include <SDL_image.h>

#include <cstring>

namespace platform {

bool PngFile::Save(const engine::Image& image, const std::string& path, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error != nullptr) {
            *error = "the image is empty";
        }
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    // SDL only reads the pixels here, but its interface takes a mutable pointer.
    const SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<engine::Rgba8*>(image.pixels.data()), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(engine::Rgba8)), SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    return true;
}

std::optional<engine::Image> PngFile::Load(const std::string& path) {
    IMG_Init(IMG_INIT_PNG);
    const SurfaceHandle loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        return std::nullopt;
    }
    const SurfaceHandle rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return std::nullopt;
    }
    engine::Image image(rgba->w, rgba->h);
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&image.At(0, y), source + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * sizeof(engine::Rgba8));
    }
    return image;
}

} // namespace platform
