// The player's name, cleaned where it comes in.
#include "services/PlayerName.h"

#include "services/RankPopUp.h"

#include "persistence/SavedData.h"

#include "engine/base/Utf8.h"

#include <algorithm>

std::size_t PlayerName::MaximumCharacters() {
    // The field's own limit, so that a name typed there is never cut again on its way.
    return static_cast<std::size_t>(std::max(RankPopUp::limitedNameCharacters, 1));
}

std::string PlayerName::Clean(std::string_view name) {
    const std::string shown = engine::StripControlCharacters(name);
    std::string_view kept = shown;
    const std::size_t first = kept.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    kept.remove_prefix(first);
    kept = engine::Utf8Prefix(kept, MaximumCharacters());
    // Trimmed after the cut too, so that a cut just past a space leaves none at the end.
    kept.remove_suffix(kept.size() - (kept.find_last_not_of(' ') + 1));
    return std::string(kept);
}

std::string PlayerName::ForLeaderboard(std::string_view savedName) {
    std::string name = Clean(savedName);
    if (name.empty() || name == SavedData::Default().UserName()) {
        return Unchosen;
    }
    return name;
}
