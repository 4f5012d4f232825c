// Where a game keeps its files: --data-dir, else $XDG_DATA_HOME/<game folder>, else
// ~/.local/share/<game folder>. The game names its folder; the engine knows no game.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folder from the command line option when given; else from the two environment values,
// passed in so the rule can be checked without touching the environment. Empty or relative
// XDG_DATA_HOME values are ignored, as the XDG base directory rules require. Throws
// SettingsStoreError, saying what each of the two values holds, when no folder can be worked
// out (no option, no usable XDG_DATA_HOME, HOME unset or empty).
// gameFolder is one plain folder name ("glowtile"); an empty one, or one with a separator or
// "..", would put the files beside other programs' and throws std::invalid_argument.
[[nodiscard]] std::filesystem::path
ResolveDataDirectory(std::string_view gameFolder, const std::optional<std::filesystem::path>& dataDirOption,
                     const char* xdgDataHome, const char* home);

// The same, reading XDG_DATA_HOME and HOME from the environment.
[[nodiscard]] std::filesystem::path
DefaultDataDirectory(std::string_view gameFolder,
                     const std::optional<std::filesystem::path>& dataDirOption = std::nullopt);

// Makes the folder, and those above it, where they are missing. Throws SettingsStoreError
// naming the folder and why it cannot be made; a link on the way that points to nothing is
// named with the place it points to, where the system says only "File exists".
void CreateDataDirectory(const std::filesystem::path& directory);

} // namespace engine
