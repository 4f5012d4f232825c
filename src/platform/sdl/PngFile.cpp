// PNG through SDL_image, converting to and from the engine's RGBA8 rows.
#include "platform/sdl/PngFile.h"

#include "platform/sdl/AtomicFile.h"
#include "platform/sdl/SdlHandles.h"

// Its declarations only: the program does not link SDL_image, it opens it at the first picture.
#include <SDL_image.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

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
    decltype(&IMG_SavePNG_RW) savePng = nullptr;

private:
    SdlImage() {
#if defined(__EMSCRIPTEN__)
        // A page has no libraries to open (and no files worth writing pictures into).
        _failure = "cannot open SDL_image: the browser build takes no pictures";
        return;
#endif
        _handle = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (_handle == nullptr) {
            const char* reason = dlerror();
            _failure = std::string("cannot open SDL_image: ") + (reason != nullptr ? reason : LibraryName);
            return;
        }
        const bool found = Find(init, "IMG_Init") && Find(quit, "IMG_Quit") && Find(load, "IMG_Load") &&
                           Find(savePng, "IMG_SavePNG_RW");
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

// An SDL stream into a growing buffer: the picture is encoded whole in memory, and only then
// written to its file, where every step of the write can be checked (SDL_image's own file
// stream passes a full disk over in silence).
class MemoryStream {
public:
    MemoryStream() : _stream(SDL_AllocRW()) {
        if (_stream != nullptr) {
            _stream->type = SDL_RWOPS_UNKNOWN;
            _stream->hidden.unknown.data1 = this;
            _stream->size = &Size;
            _stream->seek = &Seek;
            _stream->read = &Read;
            _stream->write = &Write;
            _stream->close = &Close;
        }
    }
    ~MemoryStream() {
        if (_stream != nullptr) {
            SDL_FreeRW(_stream);
        }
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    [[nodiscard]] SDL_RWops* Stream() const { return _stream; }
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return _bytes; }

private:
    static MemoryStream& Of(SDL_RWops* stream) {
        return *static_cast<MemoryStream*>(stream->hidden.unknown.data1);
    }
    static Sint64 SDLCALL Size(SDL_RWops* stream) { return static_cast<Sint64>(Of(stream)._bytes.size()); }
    static Sint64 SDLCALL Seek(SDL_RWops* stream, Sint64 offset, int whence) {
        MemoryStream& memory = Of(stream);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(memory._position)
                                                    : static_cast<Sint64>(memory._bytes.size());
        if (base + offset < 0) {
            return SDL_SetError("seek before the start of the picture");
        }
        memory._position = static_cast<size_t>(base + offset);
        return base + offset;
    }
    static size_t SDLCALL Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t SDLCALL Write(SDL_RWops* stream, const void* data, size_t size, size_t count) {
        MemoryStream& memory = Of(stream);
        const size_t length = size * count;
        if (memory._bytes.size() < memory._position + length) {
            memory._bytes.resize(memory._position + length);
        }
        std::copy_n(static_cast<const uint8_t*>(data), length, memory._bytes.begin() + memory._position);
        memory._position += length;
        return count;
    }
    // SDL_image is told not to close it; the destructor frees it.
    static int SDLCALL Close(SDL_RWops*) { return 0; }

    SDL_RWops* _stream = nullptr;
    std::vector<uint8_t> _bytes;
    size_t _position = 0;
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
    MemoryStream encoded;
    if (!surface || encoded.Stream() == nullptr ||
        sdlImage->savePng(surface.get(), encoded.Stream(), 0) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    const std::string failed = AtomicFile::Write(path, encoded.Bytes());
    if (!failed.empty() && error != nullptr) {
        *error = failed;
    }
    return failed.empty();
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
