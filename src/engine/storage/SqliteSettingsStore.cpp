// The settings store on disk: one SQLite file in the data directory, one transaction per write.
#include "engine/storage/SqliteSettingsStore.h"

#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

void EnsureWritableDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        throw SettingsStoreError(directory, "cannot create the data directory: " + error.message());
    }
    if (!std::filesystem::is_directory(directory, error)) {
        throw SettingsStoreError(directory, "the data directory is not a directory");
    }
    // SQLite needs to create its journal files next to the database, so the folder itself
    // must be writable, not only the file.
    if (::access(directory.c_str(), W_OK | X_OK) != 0) {
        throw SettingsStoreError(directory, "cannot write to the data directory: " +
                                                std::system_category().message(errno));
    }
}

} // namespace

void SqliteSettingsStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

void SqliteSettingsStore::ConnectionDeleter::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

SqliteSettingsStore::SqliteSettingsStore(const std::filesystem::path& dataDirectory)
    : _filePath(dataDirectory / FileName) {
    EnsureWritableDirectory(dataDirectory);
    std::error_code error;
    if (std::filesystem::is_directory(_filePath, error)) {
        throw SettingsStoreError(_filePath, "is a folder, not the settings file (it is left as it is)");
    }

    sqlite3* opened = nullptr;
    const int openResult =
        sqlite3_open_v2(_filePath.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _connection.reset(opened);
    if (openResult != SQLITE_OK) {
        Fail("cannot open the settings database");
    }
    sqlite3_extended_result_codes(_connection.get(), 1);
    // SQLite falls back to read-only when the file is write-protected; the game would then lose
    // every change without a word, so refuse instead.
    if (sqlite3_db_readonly(_connection.get(), "main") == 1) {
        throw SettingsStoreError(_filePath, "the settings database is read-only");
    }
    sqlite3_busy_timeout(_connection.get(), BusyTimeoutMilliseconds);

    // The first statement reads the file header: a file that is not a database fails here,
    // before anything is written to it.
    Execute("PRAGMA journal_mode=WAL");
    // In WAL mode, NORMAL keeps every committed transaction through a crash of the game.
    Execute("PRAGMA synchronous=NORMAL");
    Execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    _fileIdentity = IdentityOf(_filePath);

    _select = Prepare("SELECT value FROM prefs WHERE key = ?1");
    _upsert = Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

bool SqliteSettingsStore::HasKey(const std::string& key) const {
    const SqliteStatementUse use(_select.get());
    SqliteBindText(_select.get(), 1, key);
    const int result = sqlite3_step(_select.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        Fail("cannot read the settings database");
    }
    return result == SQLITE_ROW;
}

std::string SqliteSettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const SqliteStatementUse use(_select.get());
    SqliteBindText(_select.get(), 1, key);
    const int result = sqlite3_step(_select.get());
    if (result == SQLITE_DONE) {
        return defaultValue;
    }
    if (result != SQLITE_ROW) {
        Fail("cannot read the settings database");
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select.get(), 0));
    const int length = sqlite3_column_bytes(_select.get(), 0);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(length));
}

void SqliteSettingsStore::SetString(const std::string& key, const std::string& value) {
    EnsureFileInPlace();
    const SqliteStatementUse use(_upsert.get());
    SqliteBindText(_upsert.get(), 1, key);
    SqliteBindText(_upsert.get(), 2, value);
    // Outside an explicit transaction the statement is its own transaction, committed when
    // the step finishes.
    if (sqlite3_step(_upsert.get()) != SQLITE_DONE) {
        FailWrite();
    }
    WriteSucceeded();
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    EnsureFileInPlace();
    const SqliteStatementUse use(_delete.get());
    SqliteBindText(_delete.get(), 1, key);
    if (sqlite3_step(_delete.get()) != SQLITE_DONE) {
        FailWrite();
    }
    WriteSucceeded();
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
    if ((sqlite3_extended_errcode(_connection.get()) & 0xff) == SQLITE_BUSY && _waitForLocks) {
        _waitForLocks = false;
        sqlite3_busy_timeout(_connection.get(), 0);
    }
    Fail("cannot write to the settings database");
}

void SqliteSettingsStore::WriteSucceeded() {
    if (!_waitForLocks) {
        _waitForLocks = true;
        sqlite3_busy_timeout(_connection.get(), BusyTimeoutMilliseconds);
    }
}

SqliteSettingsStore::Statement SqliteSettingsStore::Prepare(const char* sql) const {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(_connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(prepared);
        Fail("cannot use the settings database");
    }
    return Statement(prepared);
}

void SqliteSettingsStore::Execute(const char* sql) const {
    const Statement statement = Prepare(sql);
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) {
        result = sqlite3_step(statement.get());
    }
    if (result != SQLITE_DONE) {
        Fail("cannot use the settings database");
    }
}

void SqliteSettingsStore::Fail(const std::string& what) const {
    if (!_connection) {
        throw SettingsStoreError(_filePath, what);
    }
    const int code = sqlite3_extended_errcode(_connection.get());
    std::string reason = sqlite3_errmsg(_connection.get());
    if ((code & 0xff) == SQLITE_NOTADB) {
        reason = "the file is not a SQLite database (it is left as it is)";
    } else if ((code & 0xff) == SQLITE_BUSY) {
        reason = "the file is locked by another program (another running game?)";
    } else if ((code & 0xff) == SQLITE_FULL || sqlite3_system_errno(_connection.get()) == ENOSPC) {
        reason = "the disk is full";
    } else if (code == SQLITE_READONLY_DBMOVED) {
        reason = "the file was moved or deleted while the game ran";
    }
    throw SettingsStoreError(_filePath, what + ": " + reason);
}

} // namespace engine
