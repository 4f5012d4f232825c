// The key-value settings store the game keeps its saved data in, and the error it reports.
#pragma once

#include "engine/base/Utf8.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// A store that cannot be opened, read or written. The message names the file or folder, so a
// player can see which one to repair; the store never deletes or replaces it. The name is
// quoted and the whole message has its control characters escaped: it is printed as one line.
class SettingsStoreError : public std::runtime_error {
public:
    SettingsStoreError(std::filesystem::path path, const std::string& problem)
        : std::runtime_error(Quoted(path.string()) + ": " + EscapeControlCharacters(problem)),
          _path(std::move(path)) {}

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// String values under string keys, used by one thread (the engine's store: the main thread). A
// write is durable once SetString returns.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    [[nodiscard]] virtual bool HasKey(const std::string& key) const = 0;
    // The value under key, or defaultValue when there is none.
    [[nodiscard]] virtual std::string GetString(const std::string& key,
                                                const std::string& defaultValue = {}) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Folds the writes a store logged beside its file (SQLite's write-ahead log) into the file
    // and empties the log; the game asks for it as each game ends. Never throws: the writes are
    // durable already, and a log another program holds up stays until the next one. True once
    // the log is empty; a store that keeps no log has nothing to do.
    virtual bool Checkpoint() { return true; }
    // What opens a second store on the same values, for another thread to own and use alone (its
    // writes seen by this store's next read); empty when the values live in this store only. The
    // opener may be called from any thread, and throws SettingsStoreError as the store's opening.
    using Opener = std::function<std::unique_ptr<SettingsStore>()>;
    [[nodiscard]] virtual Opener AnotherOpener() const { return {}; }
};

} // namespace engine
