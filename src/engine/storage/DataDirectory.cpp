// Where the game keeps its files.
#include "engine/storage/DataDirectory.h"

#include "engine/storage/SettingsStore.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {

std::filesystem::path ResolveDataDirectory(std::string_view gameFolder,
                                           const std::optional<std::filesystem::path>& dataDirOption,
                                           const char* xdgDataHome, const char* home) {
    if (gameFolder.empty() || gameFolder == "." || gameFolder == ".." ||
        gameFolder.find('/') != std::string_view::npos) {
        throw std::invalid_argument("the game's data folder must be one plain folder name, not \"" +
                                    std::string(gameFolder) + "\"");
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
    throw SettingsStoreError("~/.local/share/" + std::string(gameFolder),
                             "no data directory: HOME is not set; give one with --data-dir DIR");
}

std::filesystem::path DefaultDataDirectory(std::string_view gameFolder,
                                           const std::optional<std::filesystem::path>& dataDirOption) {
    return ResolveDataDirectory(gameFolder, dataDirOption, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

} // namespace engine
