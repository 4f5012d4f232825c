// The settings store on disk: one SQLite file in the data directory, one transaction per write.
#include "engine/storage/SqliteSettingsStore.h"

#include <sys/stat.h>

namespace engine {

namespace {

SqliteDatabase OpenFile(const std::filesystem::path& dataDirectory, const std::filesystem::path& file) {
    SqliteDatabase::CheckFolderFor(dataDirectory, file, "settings database");
    return SqliteDatabase(file, "settings database", SqliteSettingsStore::BusyTimeoutMilliseconds);
}

} // namespace

SqliteSettingsStore::SqliteSettingsStore(const std::filesystem::path& dataDirectory)
    : _filePath(dataDirectory / FileName), _database(OpenFile(dataDirectory, _filePath)) {
    // SQLite falls back to read-only when the file is write-protected; the game would then lose
    // every change without a word, so refuse instead.
    if (_database.IsReadOnly()) {
        throw SettingsStoreError(_filePath, "the settings database is read-only");
    }
    // A damaged file, or another program's, fails here, before anything is written to it: the
    // game would otherwise hide what it holds, or change it.
    _database.CheckBeforeUse({{"prefs", {"key", "value"}}});
    _database.Execute("PRAGMA journal_mode=WAL");
    _database.Execute(("PRAGMA wal_autocheckpoint=" + std::to_string(WalCheckpointPages)).c_str());
    _database.Execute(("PRAGMA journal_size_limit=" + std::to_string(JournalSizeLimitBytes)).c_str());
    // In WAL mode, NORMAL keeps every committed transaction through a crash of the game.
    _database.Execute("PRAGMA synchronous=NORMAL");
    _database.Execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    _fileIdentity = IdentityOf(_filePath);

    _select = _database.Prepare("SELECT value FROM prefs WHERE key = ?1");
    _upsert = _database.Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    _delete = _database.Prepare("DELETE FROM prefs WHERE key = ?1");
}

SqliteSettingsStore::~SqliteSettingsStore() { (void)Checkpoint(); }

bool SqliteSettingsStore::Checkpoint() {
    _database.SetBusyTimeout(0);
    bool emptied = false;
    try {
        SqliteStatement checkpoint = _database.Prepare("PRAGMA wal_checkpoint(TRUNCATE)");
        // One row: 1 when another connection held the checkpoint up, then the log's pages and
        // those folded in.
        emptied = checkpoint.Step() == SqliteStep::Row && checkpoint.ColumnInteger(0) == 0;
    } catch (const SettingsStoreError&) {
        emptied = false;
    }
    _database.SetBusyTimeout(_waitForLocks ? BusyTimeoutMilliseconds : 0);
    return emptied;
}

bool SqliteSettingsStore::HasKey(const std::string& key) const {
    const SqliteStatementUse use(_select);
    _select.BindText(1, key);
    const SqliteStep result = _select.Step();
    if (result == SqliteStep::Failed) {
        _database.Fail("cannot read the settings database");
    }
    return result == SqliteStep::Row;
}

std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const SqliteStatementUse use(_select);
    _select.BindText(1, key);
    const SqliteStep result = _select.Step();
    if (result == SqliteStep::Done) {
        return defaultValue;
    }
    if (result != SqliteStep::Row) {
        _database.Fail("cannot read the settings database");
    }
    return _select.ColumnText(0);
}

void SqliteSettingsStore::SetString(const std::string& key, const std::string& value) {
    EnsureFileInPlace();
    const SqliteStatementUse use(_upsert);
    _upsert.BindText(1, key);
    _upsert.BindText(2, value);
    // Outside an explicit transaction the statement is its own transaction, committed when
    // the step finishes.
    if (_upsert.Step() != SqliteStep::Done) {
        FailWrite();
    }
    WriteSucceeded();
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    EnsureFileInPlace();
    const SqliteStatementUse use(_delete);
    _delete.BindText(1, key);
    if (_delete.Step() != SqliteStep::Done) {
        FailWrite();
    }
    WriteSucceeded();
}

SettingsStore::Opener SqliteSettingsStore::AnotherOpener() const {
    return [dataDirectory = _filePath.parent_path()]() -> std::unique_ptr<SettingsStore> {
        return std::make_unique<SqliteSettingsStore>(dataDirectory);
    };
}

SqliteSettingsStore::FileIdentity SqliteSettingsStore::IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

void SqliteSettingsStore::EnsureFileInPlace() const {
    // A file deleted or moved away while the game runs still takes writes through the open
    // connection, and they would be gone at the next start without a word.
    if (IdentityOf(_filePath) != _fileIdentity) {
        throw SettingsStoreError(_filePath, "cannot write to the settings database: the file was moved or "
                                            "deleted while the game ran");
    }
}

void SqliteSettingsStore::FailWrite() {
    // Another program holding the write lock past the timeout will most likely hold it a while
    // longer: the next writes try once without waiting, so the game does not stall on each one,
    // until a write gets through again.
    if (_database.LastFailureWasBusy() && _waitForLocks) {
        _waitForLocks = false;
        _database.SetBusyTimeout(0);
    }
    _database.Fail("cannot write to the settings database");
}

void SqliteSettingsStore::WriteSucceeded() {
    if (!_waitForLocks) {
        _waitForLocks = true;
        _database.SetBusyTimeout(BusyTimeoutMilliseconds);
    }
}

} // namespace engine
