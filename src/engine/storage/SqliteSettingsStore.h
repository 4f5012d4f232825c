// The settings store on disk: one SQLite file in the data directory, one transaction per write.
#pragma once

#include "engine/storage/SettingsStore.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/SqliteStatement.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

class SqliteSettingsStore final : public SettingsStore {
public:
    static constexpr const char* FileName = "settings.sqlite3";
    // How long a read or write waits for another program's lock (a second running game) before
    // it fails, in milliseconds.
    static constexpr int BusyTimeoutMilliseconds = 2000;
    // The write-ahead log is folded into the file once it holds this many pages (4 KiB each),
    // and cut back to JournalSizeLimitBytes when it starts over: SQLite's 1000 pages would let
    // it grow to 4 MB beside a file of a few pages.
    static constexpr int WalCheckpointPages = 32;
    static constexpr int JournalSizeLimitBytes = 64 * 1024;

    // Opens dataDirectory/settings.sqlite3, creating the folder and the file when missing.
    // Throws SettingsStoreError naming the folder or file when the folder cannot be created or
    // written, or the file is a folder or not a SQLite database; an existing file is never
    // replaced. A write that fails (a full disk, a lock held past the timeout) throws and
    // leaves the stored values as they were; after a lock timeout the next writes do not wait
    // until one gets through.
    explicit SqliteSettingsStore(const std::filesystem::path& dataDirectory);
    // Checkpoints first: SQLite folds the log in as it closes only when no other program has
    // the file open, and would leave it whole otherwise.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    [[nodiscard]] bool HasKey(const std::string& key) const override;
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = {}) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    // Truncates the log to nothing. Another program's read or write under way holds it up (false):
    // not waited for, so a game-over screen never stalls on another program's lock.
    bool Checkpoint() override;
    // Opens another connection on the same file.
    [[nodiscard]] Opener AnotherOpener() const override;

    [[nodiscard]] const std::filesystem::path& FilePath() const { return _filePath; }

private:
    [[noreturn]] void FailWrite();
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    [[nodiscard]] static FileIdentity IdentityOf(const std::filesystem::path& path);
    void EnsureFileInPlace() const;
    void WriteSucceeded();

    std::filesystem::path _filePath;
    SqliteDatabase _database;
    // Prepared once; the queries reset them after each use, hence mutable.
    mutable SqliteStatement _select;
    SqliteStatement _upsert;
    SqliteStatement _delete;
    bool _waitForLocks = true;
    FileIdentity _fileIdentity; // the file opened, to notice when another takes its place
};

} // namespace engine
