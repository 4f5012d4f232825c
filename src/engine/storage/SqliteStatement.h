// A prepared SQLite statement, shared by every store on SQLite: binding, stepping, reading a row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace engine {

// What one step of a statement gave.
enum class SqliteStep { Row, Done, Failed };

// Owns one prepared statement (made by SqliteDatabase::Prepare) and finalizes it when it goes.
// Stores keep theirs prepared for the connection's life, so that no query parses its SQL again.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(sqlite3_stmt* statement);

    // Text by copy, so the caller's string may go before the statement runs.
    void BindText(int index, std::string_view text);
    void BindInteger(int index, int64_t value);
    [[nodiscard]] SqliteStep Step();
    // Steps a statement that gives no rows to its end and resets it; false when it failed.
    [[nodiscard]] bool Run();
    // A column of the row the last step gave; an SQL NULL reads as empty text or 0.
    [[nodiscard]] std::string ColumnText(int column) const;
    [[nodiscard]] int64_t ColumnInteger(int column) const;
    // Back to the start with nothing bound; a read it was part of ends.
    void Reset();

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> _statement;
};

// Resets a statement when the query that used it ends, also when it ends by an exception, so
// that no transaction is left open.
class SqliteStatementUse {
public:
    explicit SqliteStatementUse(SqliteStatement& statement) : _statement(statement) {}
    ~SqliteStatementUse() { _statement.Reset(); }
    SqliteStatementUse(const SqliteStatementUse&) = delete;
    SqliteStatementUse& operator=(const SqliteStatementUse&) = delete;

private:
    SqliteStatement& _statement;
};

} // namespace engine
