// One SQLite file held open: opening, statements, and errors that name the file.
#include "engine/storage/SqliteDatabase.h"

#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace engine {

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
    throw SettingsStoreError(_path, what + ": " + reason);
}

std::string SqliteDatabase::Message() const { return sqlite3_errmsg(_connection.get()); }

bool SqliteDatabase::LastFailureWasBusy() const {
    return (sqlite3_extended_errcode(_connection.get()) & 0xff) == SQLITE_BUSY;
}

bool SqliteDatabase::IsReadOnly() const { return sqlite3_db_readonly(_connection.get(), "main") == 1; }

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(_connection.get(), milliseconds);
}

} // namespace engine
