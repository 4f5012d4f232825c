// The values a stored record may hold, and mending one read from the store into them.
#include "persistence/SavedDataLimits.h"

#include "engine/base/Utf8.h"

#include <string_view>
#include <utility>

namespace {

template <typename Integer>
[[nodiscard]] std::string Clamped(std::string_view member, Integer value, Integer nearest) {
    return std::string(member) + " " + std::to_string(value) + " is read as " + std::to_string(nearest);
}

} // namespace

std::vector<std::string> SavedDataLimits::Mend(SavedData& record) {
    std::vector<std::string> mended;
    if (record.Level() < LowestLevel || record.Level() > HighestLevel) {
        const int32_t nearest = record.Level() < LowestLevel ? LowestLevel : HighestLevel;
        mended.push_back(Clamped("Level", record.Level(), nearest));
        record.SetLevel(nearest);
    }
    if (record.BestScore() < LowestBestScore || record.BestScore() > HighestBestScore) {
        const int64_t nearest = record.BestScore() < LowestBestScore ? LowestBestScore : HighestBestScore;
        mended.push_back(Clamped("BestScore", record.BestScore(), nearest));
        record.SetBestScore(nearest);
    }
    if (record.Rank() < LowestRank) {
        mended.push_back(Clamped("Rank", record.Rank(), LowestRank));
        record.SetRank(LowestRank);
    }
    // The rename field drops what it strips here before it counts, so the name is counted the
    // same way after the stripping.
    std::string name = engine::StripControlCharacters(record.UserName());
    if (name != record.UserName()) {
        mended.emplace_back("UserName held control characters or bytes that are no UTF-8, left out");
    }
    const std::size_t characters = engine::CountUtf8Characters(name);
    if (characters > static_cast<std::size_t>(UserNameCharacters)) {
        mended.push_back("UserName of " + std::to_string(characters) + " characters is cut to " +
                         std::to_string(UserNameCharacters));
        name = std::string(engine::Utf8Prefix(name, static_cast<std::size_t>(UserNameCharacters)));
    }
    if (name != record.UserName()) {
        record.SetUserName(std::move(name));
    }
    return mended;
}
