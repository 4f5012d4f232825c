// Where the game keeps its files.
#include "engine/storage/DataDirectory.h"

#include "engine/base/Utf8.h"
#include "engine/storage/SettingsStore.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

namespace {

// Links that lead to links are followed this far, as the system itself follows them.
constexpr int MostLinksFollowed = 40;

// Why the folder cannot be made when a link on the way to it (the folder itself included)
// points to a place that does not exist, naming the link and that place; none otherwise.
std::optional<std::string> BrokenLinkOnTheWay(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (fs::path at = directory; !at.empty(); at = at.parent_path()) {
        // Not found, rather than not known: links in a loop are no place, and the system says so.
        if (fs::is_symlink(fs::symlink_status(at, ignored)) &&
            fs::status(at, ignored).type() == fs::file_type::not_found) {
            fs::path place = at;
            for (int followed = 0;
                 followed < MostLinksFollowed && fs::is_symlink(fs::symlink_status(place, ignored));
                 ++followed) {
                std::error_code unreadable;
                const fs::path target = fs::read_symlink(place, unreadable);
                if (unreadable) {
                    break;
                }
                place = target.is_absolute() ? target : place.parent_path() / target;
            }
            const std::string link = at == directory ? "it" : Quoted(at.string());
            return link + " is a link to " + Quoted(place.lexically_normal().string()) +
                   ", which does not exist";
        }
        if (at == at.root_path()) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path ResolveDataDirectory(std::string_view gameFolder,
                                           const std::optional<std::filesystem::path>& dataDirOption,
                                           const char* xdgDataHome, const char* home) {
    if (gameFolder.empty() || gameFolder == "." || gameFolder == ".." ||
        gameFolder.find('/') != std::string_view::npos) {
        throw std::invalid_argument("the game's data folder must be one plain folder name, not " +
                                    Quoted(gameFolder));
    }
    if (dataDirOption && !dataDirOption->empty()) {
        return *dataDirOption;
    }
    if (xdgDataHome != nullptr) {
        const std::filesystem::path xdg(xdgDataHome);
        if (xdg.is_absolute()) {
            return xdg / gameFolder;
        }
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / gameFolder;
    }
    // Both places are named: a player who set XDG_DATA_HOME learns why it was passed over.
    const std::string xdg = xdgDataHome == nullptr ? "XDG_DATA_HOME is not set"
                            : *xdgDataHome == '\0'
                                ? "XDG_DATA_HOME is empty"
                                : "XDG_DATA_HOME " + Quoted(xdgDataHome) + " is no absolute path";
    throw SettingsStoreError("~/.local/share/" + std::string(gameFolder),
                             "no data directory: " + xdg + " and HOME is " +
                                 (home == nullptr ? "not set" : "empty") + "; give one with --data-dir DIR");
}

std::filesystem::path DefaultDataDirectory(std::string_view gameFolder,
                                           const std::optional<std::filesystem::path>& dataDirOption) {
    return ResolveDataDirectory(gameFolder, dataDirOption, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void CreateDataDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw SettingsStoreError(directory, "cannot create the data directory: " +
                                                BrokenLinkOnTheWay(directory).value_or(error.message()));
    }
}

} // namespace engine
