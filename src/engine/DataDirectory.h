// Where the game keeps its files: --data-dir, else $XDG_DATA_HOME/glowtile, else ~/.local/share/glowtile.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// The folder from the command line option when given; else from the two environment values,
// passed in so the rule can be checked without touching the environment. Empty or relative
// XDG_DATA_HOME values are ignored, as the XDG base directory rules require. Throws
// SettingsStoreError when no folder can be worked out (no option, no usable XDG_DATA_HOME, no HOME).
[[nodiscard]] std::filesystem::path
ResolveDataDirectory(const std::optional<std::filesystem::path>& dataDirOption, const char* xdgDataHome,
                     const char* home);

// The same, reading XDG_DATA_HOME and HOME from the environment.
[[nodiscard]] std::filesystem::path
DefaultDataDirectory(const std::optional<std::filesystem::path>& dataDirOption = std::nullopt);

} // namespace engine
