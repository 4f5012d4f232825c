// Where the game keeps its files.
#include "engine/DataDirectory.h"

#include "engine/SettingsStore.h"

#include <cstdlib>

namespace engine {

namespace {
// Picks the data folder by trying the option, then XDG_DATA_HOME, then HOME, and throws when none
// can be used; it only builds the path and creates nothing.
constexpr const char* GameFolderName = "glowtile";
}

std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& dataDirOption,
                                           const char* xdgDataHome, const char* home) {
    // The option is taken as given, without the game's folder name added.
    if (dataDirOption && !dataDirOption->empty()) {
        return *dataDirOption;
    }
    if (xdgDataHome != nullptr) {
        const std::filesystem::path xdg(xdgDataHome);
        // An empty path is not absolute either, so this one test sends both cases on to HOME.
        if (xdg.is_absolute()) {
            return xdg / GameFolderName;
        }
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / GameFolderName;
    }
    throw SettingsStoreError("~/.local/share/glowtile",
                             "no data directory: HOME is not set; give one with --data-dir DIR");
}

std::filesystem::path DefaultDataDirectory(const std::optional<std::filesystem::path>& dataDirOption) {
    return ResolveDataDirectory(dataDirOption, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace engine
