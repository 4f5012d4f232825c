// Small helpers for prepared SQLite statements, shared by every store on SQLite.
#pragma once

#include <sqlite3.h>

#include <string_view>

namespace engine {

// Resets a statement when the query that used it ends, also when it ends by an exception, so
// that no transaction is left open.
class SqliteStatementUse {
public:
    explicit SqliteStatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~SqliteStatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    SqliteStatementUse(const SqliteStatementUse&) = delete;
    SqliteStatementUse& operator=(const SqliteStatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

// Binds text by copy, so the caller's string may go before the statement runs.
inline void SqliteBindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace engine
