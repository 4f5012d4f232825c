// PNG through SDL_image, converting to and from the engine's RGBA8 rows.
#include "platform/sdl/PngFile.h"

#include "platform/sdl/SdlHandles.h"

// Its declarations only: the program does not link SDL_image, it opens it at the first picture.
#include <SDL_image.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <string>

namespace platform {

namespace {

// SDL_image is opened the first time a PNG is read or written, not as the program starts: it
// brings the TIFF, WebP and JPEG libraries and theirs with it, seven libraries and some 0.5 MB
// of memory that a run taking no picture never needs. Kept open for the rest of the run.
class SdlImage {
public:
    static constexpr const char* LibraryName = "libSDL2_image-2.0.so.0";

    // Null, with the reason in error, when the library or one of its functions is missing.
    static const SdlImage* Get(std::string* error) {
        static const SdlImage opened;
        if (opened._handle == nullptr) {
            if (error != nullptr) {
                *error = opened._failure;
            }
            return nullptr;
        }
        Opened().store(&opened);
        return &opened;
    }
    // Undoes IMG_Init if the library was opened; opens nothing.
    static void Quit() {
        if (const SdlImage* image = Opened().load()) {
            image->quit();
        }
    }

    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_Quit) quit = nullptr;
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;

private:
    SdlImage() {
        _handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (_handle == nullptr) {
            const char* reason = dlerror();
            _failure = std::string("cannot open SDL_image: ") + (reason != nullptr ? reason : LibraryName);
            return;
        }
        const bool found = Find(init, "IMG_Init") && Find(quit, "IMG_Quit") && Find(load, "IMG_Load") &&
                           Find(savePng, "IMG_SavePNG");
        if (!found) {
            dlclose(_handle);
            _handle = nullptr;
        }
    }

    static std::atomic<const SdlImage*>& Opened() {
        static std::atomic<const SdlImage*> opened{nullptr};
        return opened;
    }

    template <typename Function>
    bool Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(_handle, name));
        if (function == nullptr) {
            _failure = std::string("SDL_image has no ") + name;
        }
        return function != nullptr;
    }

    void* _handle = nullptr;
    std::string _failure;
};

} // namespace

void PngFile::Quit() { SdlImage::Quit(); }

bool PngFile::Save(const engine::Image& image, const std::string& path, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error != nullptr) {
            *error = "the image is empty";
        }
        return false;
    }
    const SdlImage* sdlImage = SdlImage::Get(error);
    if (sdlImage == nullptr) {
        return false;
    }
    sdlImage->init(IMG_INIT_PNG);
    // SDL only reads the pixels here, but its interface takes a mutable pointer.
    const SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<engine::Rgba8*>(image.pixels.data()), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(engine::Rgba8)), SDL_PIXELFORMAT_RGBA32));
    if (!surface || sdlImage->savePng(surface.get(), path.c_str()) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    return true;
}

std::optional<engine::Image> PngFile::Load(const std::string& path) {
    const SdlImage* sdlImage = SdlImage::Get(nullptr);
    if (sdlImage == nullptr) {
        return std::nullopt;
    }
    sdlImage->init(IMG_INIT_PNG);
    const SurfaceHandle loaded(sdlImage->load(path.c_str()));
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
