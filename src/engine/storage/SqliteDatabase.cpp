// One SQLite file held open: opening, statements, and errors that name the file.
#include "engine/storage/SqliteDatabase.h"

#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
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
        throw SettingsStoreError(_path, "the " + _name + " is damaged (it is left as it is): " + verdict);
    }
    // Every table, view and trigger but SQLite's own and the indexes it keeps for a table's keys.
    SqliteStatement schema = Prepare("SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' "
                                     "AND NOT (type = 'index' AND sql IS NULL) ORDER BY name");
    SqliteStatement columns = Prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid");
    const auto foreign = [this](const std::string& what) {
        throw SettingsStoreError(_path, "the " + _name + " holds " + what + " (it is left as it is)");
    };
    for (step = schema.Step(); step == SqliteStep::Row; step = schema.Step()) {
        const std::string type = schema.ColumnText(0);
        const std::string name = schema.ColumnText(1);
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
