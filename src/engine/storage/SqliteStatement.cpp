// A prepared SQLite statement: binding, stepping and reading a row.
#include "engine/storage/SqliteStatement.h"

#include <sqlite3.h>

namespace engine {

// Puts SQLite's C statement calls behind one owning object. Values are bound by position, Step
// turns the result code into three outcomes, and the column readers work on the row that step
// gave. Reset makes the statement ready for another run.
void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStatement::SqliteStatement(sqlite3_stmt* statement) : _statement(statement) {}

void SqliteStatement::BindText(int index, std::string_view text) {
    sqlite3_bind_text(_statement.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::BindInteger(int index, int64_t value) {
    sqlite3_bind_int64(_statement.get(), index, static_cast<sqlite3_int64>(value));
}

SqliteStep SqliteStatement::Step() {
    switch (sqlite3_step(_statement.get())) {
    case SQLITE_ROW:
        return SqliteStep::Row;
    case SQLITE_DONE:
        return SqliteStep::Done;
    // Every other code ends up here, a busy lock included, so a caller that needs the reason has
    // to ask the database.
    default:
        return SqliteStep::Failed;
    }
}

bool SqliteStatement::Run() {
    const SqliteStatementUse use(*this);
    return Step() == SqliteStep::Done;
}

std::string SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement.get(), column));
    // Asked for after the text, so the length is that of the converted text.
    const int length = sqlite3_column_bytes(_statement.get(), column);
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(length));
}

int64_t SqliteStatement::ColumnInteger(int column) const {
    return static_cast<int64_t>(sqlite3_column_int64(_statement.get(), column));
}

void SqliteStatement::Reset() {
    sqlite3_reset(_statement.get());
    // sqlite3_reset keeps the bound values; without this call they would carry over into the next
    // use.
    sqlite3_clear_bindings(_statement.get());
}

} // namespace engine
