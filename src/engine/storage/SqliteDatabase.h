// One SQLite file held open, shared by every store on SQLite: opening, statements, and errors
// that name the file.
#pragma once

#include "engine/storage/SqliteStatement.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

// A table a store keeps in its file: its name, its columns' names in order, and the names of
// the indexes the store makes on it.
struct SqliteTable {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::string> indexes = {};
};

// A connection to one SQLite file, closed when it goes (after the statements prepared on it).
// A failure throws SettingsStoreError with the file's path, what was being done and why: in
// words for what a player can mend (not a database, locked by another program, a full disk, the
// file moved away), else SQLite's own message.
class SqliteDatabase {
public:
    // Opens the file for reading and writing, creating it when missing, with extended result
    // codes; a read or write waits up to busyTimeoutMilliseconds for another program's lock.
    // `name` is what errors call the file ("settings database"). An existing file is never
    // replaced: one that is no database fails at the first statement, unwritten.
    SqliteDatabase(std::filesystem::path path, std::string name, int busyTimeoutMilliseconds);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Before a store opens its file in a folder: the folder is made when missing, and must be a
    // folder the game may write to (SQLite makes its journals beside the file), and `file` must
    // not be a folder. Throws SettingsStoreError naming the folder, or the file, at fault; `name`
    // is what the file is called in errors. Checked before SQLite sees the file, so that an error
    // names the folder when the folder is at fault.
    static void CheckFolderFor(const std::filesystem::path& directory, const std::filesystem::path& file,
                               const std::string& name);

    // Before anything is written: the file must pass SQLite's quick check (every page, every
    // index) and hold only the given tables with exactly their columns and indexes, or nothing at
    // all (a new file). Throws "the <name> is damaged" or "the <name> holds ... of another program"
    // otherwise, having written nothing, so the file stays byte for byte as it was.
    void CheckBeforeUse(const std::vector<SqliteTable>& tables);
    // Throws "cannot use the <name>" when the SQL cannot be prepared.
    [[nodiscard]] SqliteStatement Prepare(const char* sql);
    // Runs SQL that needs no values (a pragma, a table); its rows are passed over.
    void Execute(const char* sql);
    // Throws for the last failure of this connection, with `what` ("cannot read the ...") first.
    [[noreturn]] void Fail(const std::string& what) const;
    // The text Fail would throw, file name first, for a store that reports instead of throwing.
    [[nodiscard]] std::string Failure(const std::string& what) const;

    // SQLite's message for the last failure of this connection, without the file's name.
    [[nodiscard]] std::string Message() const;
    [[nodiscard]] bool LastFailureWasBusy() const;
    // SQLite opens a write-protected file read-only rather than failing.
    [[nodiscard]] bool IsReadOnly() const;
    void SetBusyTimeout(int milliseconds);
    // The same wait, but given up at once when `stop` holds (looked at every few milliseconds),
    // so that a store closing down is not held up by a lock it no longer needs. `stop` must
    // outlive the connection.
    void SetBusyTimeout(int milliseconds, const std::atomic<bool>& stop);
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    // `what`, then why the last failure of the connection happened.
    [[nodiscard]] std::string Reason(const std::string& what) const;
    // SQLite's busy handler for the stoppable wait: true to try again.
    static int WaitForLock(void* database, int attempt);

    // The stoppable wait's state; used by SQLite's busy handler on the connection's thread.
    int _busyMilliseconds = 0;
    const std::atomic<bool>* _stopWaiting = nullptr;
    std::chrono::steady_clock::time_point _busySince;

    struct Closer {
        void operator()(sqlite3* connection) const;
    };

    std::filesystem::path _path;
    std::string _name;
    std::unique_ptr<sqlite3, Closer> _connection;
};

} // namespace engine
