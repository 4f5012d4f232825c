// The art kept between runs: each part of the art library, as it was drawn at one cell size,
// in one file of the player's cache folder, so that a later start reads it instead of drawing it.
#pragma once

#include "engine/render/Image.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content {

// A file holds one part of the art at one cell size: a header naming the art's version (a
// digest of the sources that draw it, the compiler and the C library that ran them), the cell
// size and the part; every image with its name and pixels, in the library's order; and the
// SHA-256 of all that. A file is taken only whole: missing, cut short, damaged, of another
// version, size or part, it is not read but drawn anew and written again. A file is written
// whole, to a temporary name in the folder and then renamed over the old one, so a reader (a
// second game starting at once) never sees half a file.
class ArtCache {
public:
    struct Entry {
        std::string name;
        engine::Image image;
        bool boardScale = false;
    };
    // What the library does with each image as it is read (holds it as runs, say).
    using Hold = std::function<engine::Image(engine::Image&&)>;
    // Hears, at most once per cache, the one line saying the folder cannot be written.
    using Warn = std::function<void(const std::string&)>;

    // The player's cache folder for the game: $XDG_CACHE_HOME/<gameFolder> when that is an
    // absolute path, else $HOME/.cache/<gameFolder>; none without either, or when
    // GLOWTILE_NO_ART_CACHE is set and not empty (the tests run so, each drawing its own art).
    [[nodiscard]] static std::optional<std::filesystem::path>
    FolderFrom(const char* xdgCacheHome, const char* home, const char* noArtCache);
    [[nodiscard]] static std::optional<std::filesystem::path> DefaultFolder();

    // The version of the art this program draws.
    [[nodiscard]] static std::string ThisVersion();

    // `version`: what a file must name to be read (ThisVersion() but in tests).
    explicit ArtCache(std::filesystem::path folder, Warn warn = {}, std::string version = ThisVersion());

    [[nodiscard]] const std::filesystem::path& Folder() const { return _folder; }
    // The file of one part (ArtLibrary::Part as a number, and a short name) at a cell size.
    [[nodiscard]] std::filesystem::path FileOf(int32_t part, int32_t cellPixels) const;

    // The images of the file, each passed through `hold`, or none when the file is not there or
    // cannot be trusted whole. Never throws for what the file holds.
    [[nodiscard]] std::optional<std::vector<Entry>> Load(int32_t part, int32_t cellPixels,
                                                         const Hold& hold = {}) const;

    // Writes one file, an image at a time, so the images need not all be held at once.
    class Writer {
    public:
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        void Add(const std::string& name, const engine::Image& image, bool boardScale);
        // Puts the file in place; false (and the warning, once) if it could not be written.
        bool Commit();

    private:
        friend class ArtCache;
        struct State;
        explicit Writer(std::unique_ptr<State> state);
        std::unique_ptr<State> _state;
    };
    // A writer for the file of that part and size; none (and the warning, once) when the folder
    // cannot be made or written.
    [[nodiscard]] std::unique_ptr<Writer> Write(int32_t part, int32_t cellPixels) const;

private:
    void WarnOnce(const std::string& why) const;

    std::filesystem::path _folder;
    Warn _warn;
    std::string _version;
    mutable std::atomic<bool> _warned{false};
};

} // namespace content
