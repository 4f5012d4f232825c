// Looks into the game's settings file from outside: lists its entries, tells whether anything
// was written to it after `watch`, sets an entry (to hand the game a damaged one), and holds the write lock
// while it runs a program (the game) as another running game or a database tool would.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int Fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "settings_check: %s: %s\n", what,
                 db != nullptr ? sqlite3_errmsg(db) : "no database");
    sqlite3_close(db);
    return 1;
}

// The whole file, or empty text when it cannot be read.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CopyFile(const std::string& from, const std::string& to) {
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << FileBytes(from);
    return static_cast<bool>(out.flush());
}

bool Execute(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: settings_check FILE show|watch|writes|set KEY VALUE|hold PROGRAM ARGS...\n");
        return 2;
    }
    const std::string command = argv[2];
    sqlite3* db = nullptr;
    // Never creates the file: a missing file is a failed check.
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        return Fail(db, argv[1]);
    }
    if (command == "show") {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &rows, nullptr) !=
            SQLITE_OK) {
            return Fail(db, "cannot read the entries");
        }
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::printf("%s=%s\n", reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
        }
        sqlite3_finalize(rows);
    } else if (command == "watch") {
        // Everything committed goes into the file itself, and a copy of the file is kept beside
        // it: a later write shows in the file or in its write-ahead log. (The game refuses a file
        // holding tables or triggers of anyone else, so the watch leaves none behind.)
        if (!Execute(db, "PRAGMA wal_checkpoint(TRUNCATE)")) {
            return Fail(db, "cannot watch the entries");
        }
        sqlite3_close(db);
        return CopyFile(argv[1], std::string(argv[1]) + ".watched") ? 0 : Fail(nullptr, "cannot keep a copy");
    } else if (command == "writes") {
        sqlite3_close(db);
        const std::string wal = std::string(argv[1]) + "-wal";
        const bool walWritten = ::access(wal.c_str(), F_OK) == 0 && FileBytes(wal) != std::string();
        const bool fileChanged = FileBytes(argv[1]) != FileBytes(std::string(argv[1]) + ".watched");
        std::printf("%d\n", walWritten || fileChanged ? 1 : 0);
        return 0;
    } else if (command == "set" && argc == 5) {
        sqlite3_stmt* upsert = nullptr;
        if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert,
                               nullptr) != SQLITE_OK) {
            return Fail(db, "cannot write the entry");
        }
        sqlite3_bind_text(upsert, 1, argv[3], -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert, 2, argv[4], -1, SQLITE_TRANSIENT);
        const bool written = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_finalize(upsert);
        if (!written) {
            return Fail(db, "cannot write the entry");
        }
    } else if (command == "hold" && argc >= 4) {
        // The write lock, held until the program ends; its exit code is the check's.
        if (!Execute(db, "BEGIN IMMEDIATE")) {
            return Fail(db, "cannot take the write lock");
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv(argv[3], argv + 3);
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) {
            return Fail(db, "cannot run the program");
        }
        Execute(db, "ROLLBACK");
        sqlite3_close(db);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    } else {
        std::fprintf(stderr, "settings_check: unknown command %s\n", command.c_str());
        sqlite3_close(db);
        return 2;
    }
    sqlite3_close(db);
    return 0;
}
