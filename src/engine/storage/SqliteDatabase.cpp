// One SQLite file held open: opening, statements, and errors that name the file.
#include "engine/storage/SqliteDatabase.h"

#include "engine/base/Utf8.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

void EnsureWritableDirectory(const std::filesystem::path& directory) {
    // Says what stands in the way (a file, a link to nowhere) when the folder cannot be made.
    CreateDataDirectory(directory);
    std::error_code error;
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

void SqliteDatabase::Closer::operator()(sqlite3* connection) const {
    // The _v2 close waits for statements still prepared, so the order the owner drops them in
    // does not matter.
    sqlite3_close_v2(connection);
}

SqliteDatabase::SqliteDatabase(std::filesystem::path path, std::string name, int busyTimeoutMilliseconds)
    : _path(std::move(path)), _name(std::move(name)) {
    sqlite3* opened = nullptr;
    const int openResult =
        sqlite3_open_v2(_path.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _connection.reset(opened);
    if (openResult != SQLITE_OK) {
        Fail("cannot open the " + _name);
    }
    sqlite3_extended_result_codes(_connection.get(), 1);
    sqlite3_busy_timeout(_connection.get(), busyTimeoutMilliseconds);
}

SqliteDatabase::~SqliteDatabase() = default;

void SqliteDatabase::CheckFolderFor(const std::filesystem::path& directory, const std::filesystem::path& file,
                                    const std::string& name) {
    EnsureWritableDirectory(directory);
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        throw SettingsStoreError(file, "is a folder, not the " + name + " (it is left as it is)");
    }
}

void SqliteDatabase::CheckBeforeUse(const std::vector<SqliteTable>& tables) {
    // The first read of the file: one that is no database fails here, unwritten.
    SqliteStatement check = Prepare("PRAGMA quick_check");
    std::string verdict;
    SqliteStep step = check.Step();
    for (; step == SqliteStep::Row; step = check.Step()) {
        if (verdict.empty()) {
            verdict = check.ColumnText(0);
        }
    }
    if (step != SqliteStep::Done) {
        Fail("cannot read the " + _name);
    }
    if (verdict != "ok") {
        // SQLite's first finding, on one line and without its heading.
        const std::string heading = "*** in database main ***\n";
        if (verdict.starts_with(heading)) {
            verdict.erase(0, heading.size());
        }
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        throw SettingsStoreError(_path, "the " + _name + " is damaged (it is left as it is): " + verdict);
    }
    // A header that asks for a newer writer leaves the file readable but not writable: every
    // store would fail later, after the game had started on what it read. Read through SQLite's
    // own handle of the file: a second handle of this process, once closed, would drop the locks
    // SQLite holds on it (POSIX locks belong to the process, not to the handle), and another
    // program opening the file then would think itself alone with it and delete the log the
    // game is writing into.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(_connection.get(), "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
        file != nullptr && file->pMethods != nullptr) {
        unsigned char bytes[20] = {};
        if (file->pMethods->xRead(file, bytes, sizeof bytes, 0) == SQLITE_OK &&
            std::memcmp(bytes, "SQLite format 3\0", 16) == 0 && bytes[18] > 2) {
            throw SettingsStoreError(
                _path, "the " + _name + " is in a format this game cannot write (it is left as it is)");
        }
    }
    // Every table, index, view and trigger but SQLite's own and the indexes it keeps for a
    // table's keys.
    SqliteStatement schema =
        Prepare("SELECT type, name, tbl_name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' "
                "AND NOT (type = 'index' AND sql IS NULL) ORDER BY name");
    SqliteStatement columns = Prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    const auto foreign = [this](const std::string& what) {
        throw SettingsStoreError(_path, "the " + _name + " holds " + what + " (it is left as it is)");
    };
    for (step = schema.Step(); step == SqliteStep::Row; step = schema.Step()) {
        const std::string type = schema.ColumnText(0);
        const std::string name = schema.ColumnText(1);
        const std::string tableName = schema.ColumnText(2);
        if (type == "index") {
            // The store's own index is one it names on its own table.
            const bool ours = std::any_of(tables.begin(), tables.end(), [&](const SqliteTable& each) {
                return each.name == tableName &&
                       std::find(each.indexes.begin(), each.indexes.end(), name) != each.indexes.end();
            });
            if (!ours) {
                foreign("the index " + name + ", which is not the game's");
            }
            continue;
        }
        const auto table = std::find_if(tables.begin(), tables.end(),
                                        [&name](const SqliteTable& each) { return each.name == name; });
        if (type != "table" || table == tables.end()) {
            foreign("the " + type + " " + name + ", which is not the game's");
        }
        const SqliteStatementUse use(columns);
        columns.BindText(1, name);
        std::vector<std::string> found;
        SqliteStep column = columns.Step();
        for (; column == SqliteStep::Row; column = columns.Step()) {
            found.push_back(columns.ColumnText(0));
        }
        if (column != SqliteStep::Done) {
            Fail("cannot read the " + _name);
        }
        if (found != table->columns) {
            foreign("a table " + name + " with other columns than the game's");
        }
    }
    if (step != SqliteStep::Done) {
        Fail("cannot read the " + _name);
    }
}

SqliteStatement SqliteDatabase::Prepare(const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v3(_connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(prepared);
        Fail("cannot use the " + _name);
    }
    return SqliteStatement(prepared);
}

void SqliteDatabase::Execute(const char* sql) {
    SqliteStatement statement = Prepare(sql);
    SqliteStep result = SqliteStep::Row;
    while (result == SqliteStep::Row) {
        result = statement.Step();
    }
    if (result != SqliteStep::Done) {
        Fail("cannot use the " + _name);
    }
}

void SqliteDatabase::Fail(const std::string& what) const {
    if (!_connection) {
        throw SettingsStoreError(_path, what);
    }
    throw SettingsStoreError(_path, Reason(what));
}

std::string SqliteDatabase::Failure(const std::string& what) const {
    // Worded as SettingsStoreError words a fault, without throwing it.
    return Quoted(_path.string()) + ": " + EscapeControlCharacters(_connection ? Reason(what) : what);
}

std::string SqliteDatabase::Reason(const std::string& what) const {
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
    return what + ": " + reason;
}

std::string SqliteDatabase::Message() const { return sqlite3_errmsg(_connection.get()); }

bool SqliteDatabase::LastFailureWasBusy() const {
    return (sqlite3_extended_errcode(_connection.get()) & 0xff) == SQLITE_BUSY;
}

bool SqliteDatabase::IsReadOnly() const { return sqlite3_db_readonly(_connection.get(), "main") == 1; }

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(_connection.get(), milliseconds);
}

void SqliteDatabase::SetBusyTimeout(int milliseconds, const std::atomic<bool>& stop) {
    _busyMilliseconds = milliseconds;
    _stopWaiting = &stop;
    sqlite3_busy_handler(_connection.get(), &SqliteDatabase::WaitForLock, this);
}

int SqliteDatabase::WaitForLock(void* database, int attempt) {
    // LockPollMilliseconds: 5 ms between two tries, as short as SQLite's own timeout waits.
    constexpr int LockPollMilliseconds = 5;
    auto& self = *static_cast<SqliteDatabase*>(database);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) {
        self._busySince = now;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - self._busySince).count();
    if (self._stopWaiting->load() || waited >= self._busyMilliseconds) {
        return 0;
    }
    sqlite3_sleep(
        static_cast<int>(std::min<long long>(LockPollMilliseconds, self._busyMilliseconds - waited)));
    return 1;
}

} // namespace engine
