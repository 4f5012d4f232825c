// The leaderboard account's one value: three lines (address, id, token), enciphered.
#include "app/LeaderboardAccount.h"

#include "persistence/XMLHelper.h"

#include <sstream>

namespace app {

namespace {

// A value of a line of its own: no line break inside, nothing empty.
bool FitsALine(const std::string& text) {
    // Find splits the text at line breaks, so a break inside a value would shift the values after
    // it, and an empty last one could not be read back.
    return !text.empty() && text.find_first_of("\r\n") == std::string::npos;
}

} // namespace

std::optional<LeaderboardAccount> LeaderboardAccounts::Find(const engine::SettingsStore& store,
                                                            const std::string& url) {
    if (!store.HasKey(Key)) {
        return std::nullopt;
    }
    const DecodeResult<std::string> plain = XMLHelper::Decrypt(store.GetString(Key));
    if (!plain) {
        return std::nullopt;
    }
    std::istringstream lines(*plain.value);
    std::string keptUrl;
    LeaderboardAccount account;
    std::string extra;
    // The order matters: three reads must succeed and a fourth must fail, so text with an extra
    // line is refused. The address is compared character by character, so Find and Keep need the
    // same spelling, closing slash included.
    if (!std::getline(lines, keptUrl) || !std::getline(lines, account.playerId) ||
        !std::getline(lines, account.token) || std::getline(lines, extra) || keptUrl != url ||
        !FitsALine(account.playerId) || !FitsALine(account.token)) {
        return std::nullopt;
    }
    return account;
}

bool LeaderboardAccounts::Keep(engine::SettingsStore& store, const std::string& url,
                               const LeaderboardAccount& account) {
    // Checked before the store is touched, so a refused account leaves the one already kept in
    // place.
    if (!FitsALine(url) || !FitsALine(account.playerId) || !FitsALine(account.token)) {
        return false;
    }
    store.SetString(Key, XMLHelper::Encrypt(url + "\n" + account.playerId + "\n" + account.token));
    return true;
}

} // namespace app
