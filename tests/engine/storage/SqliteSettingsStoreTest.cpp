// The settings file on disk: its layout, its survival of a killed game, and its errors.
#include "engine/storage/SqliteSettingsStore.h"

#include "engine/base/Utf8.h"
#include "support/BrowserBuild.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using engine::SettingsStoreError;
using engine::SqliteSettingsStore;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs one query on the file with plain SQLite, apart from the store, and returns the first
// column of the first row.
std::string QueryFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* connection = nullptr;
    sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result = "<no row>";
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return result;
}

std::string ValueFor(uint32_t i) { return "value " + std::to_string(i) + " " + std::string(i % 300, '#'); }

TEST(SqliteSettingsStore, KeepsItsEntriesInTheNamedTableInWalMode) {
    const TemporaryDirectory directory;
    const auto dataDirectory = directory.Path() / "nested" / "glowtile";
    {
        SqliteSettingsStore store(dataDirectory);
        EXPECT_EQ(store.FilePath(), dataDirectory / "settings.sqlite3");
        store.SetString("GlowTileCascade", "entry");
    }
    const auto file = dataDirectory / "settings.sqlite3";
    EXPECT_EQ(QueryFile(file, "SELECT value FROM prefs WHERE key = 'GlowTileCascade'"), "entry");
    EXPECT_EQ(QueryFile(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    EXPECT_EQ(QueryFile(file, "PRAGMA journal_mode"), "wal");
}

// A child writes in a loop and reports each write after SetString returned; it is killed
// mid-run. Every reported write must be in the reopened file.
TEST(SqliteSettingsStore, KeepsEveryReturnedWriteWhenTheGameIsKilled) {
    GLOWTILE_SKIP_WITHOUT_FORK();
    const TemporaryDirectory directory;
    int reports[2] = {-1, -1};
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reports[0]);
        try {
            SqliteSettingsStore store(directory.Path());
            for (uint32_t i = 0;; ++i) {
                store.SetString("key " + std::to_string(i), ValueFor(i));
                store.SetString("last", std::to_string(i));
                if (::write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                    ::_exit(2);
                }
            }
        } catch (...) {
            ::_exit(3);
        }
    }
    ::close(reports[1]);

    // Several thousand writes, so the write-ahead log is checkpointed into the file while the
    // child runs; then the kill lands in the middle of a write or between two.
    constexpr uint32_t WritesBeforeKill = 3000;
    std::vector<uint32_t> reported;
    uint32_t number = 0;
    while (reported.size() < WritesBeforeKill &&
           ::read(reports[0], &number, sizeof number) == sizeof number) {
        reported.push_back(number);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    while (::read(reports[0], &number, sizeof number) == sizeof number) {
        reported.push_back(number);
    }
    ::close(reports[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own: " << status;
    ASSERT_GE(reported.size(), WritesBeforeKill);

    const SqliteSettingsStore reopened(directory.Path());
    for (uint32_t i = 0; i < reported.size(); ++i) {
        ASSERT_EQ(reported[i], i);
        ASSERT_EQ(reopened.GetString("key " + std::to_string(i), "<lost>"), ValueFor(i)) << "write " << i;
    }
    // The write after the last report may or may not have been committed, but never torn.
    const auto lastReported = static_cast<uint32_t>(reported.size() - 1);
    const uint32_t last = static_cast<uint32_t>(std::stoul(reopened.GetString("last", "0")));
    EXPECT_TRUE(last == lastReported || last == lastReported + 1) << last << " after " << lastReported;
    if (reopened.HasKey("key " + std::to_string(lastReported + 1))) {
        EXPECT_EQ(reopened.GetString("key " + std::to_string(lastReported + 1)), ValueFor(lastReported + 1));
    }
}

// Another program (a second game, a tool) reads the file while the game has it open, then
// closes it: it must find the game there, so it leaves the write-ahead log alone, and the game's
// later writes reach the file for every program to read. The other program is SQLite's own
// shell, a process of its own from the start (a forked copy of this one would share this
// process's idea of its locks). Answers the value it read under `key`, or nullopt when it could
// not run.
std::optional<std::string> ReadInAnotherProgram(const std::filesystem::path& file, const std::string& key) {
    const std::string command =
        "sqlite3 -batch '" + file.string() + "' \"SELECT value FROM prefs WHERE key = '" + key + "'\" 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    if (::pclose(pipe) != 0) {
        return std::nullopt;
    }
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

TEST(SqliteSettingsStore, AnotherProgramReadingTheFileLeavesTheGamesLogInPlace) {
    GLOWTILE_SKIP_WITHOUT_FORK(); // a page starts no other program
    if (std::system("sqlite3 -version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    }
    const TemporaryDirectory directory;
    const auto file = directory.Path() / "settings.sqlite3";
    // A file of an earlier run: it opens in WAL mode, where a connection keeps its lock on the
    // file from its first read to its close.
    SqliteSettingsStore(directory.Path()).SetString("first", "1");
    SqliteSettingsStore store(directory.Path());
    // A second store on the file in this process (as the kept game's writer has) checks it too.
    const std::unique_ptr<engine::SettingsStore> second = store.AnotherOpener()();
    store.SetString("second", "2");
    ASSERT_EQ(ReadInAnotherProgram(file, "second"), "2");
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / "settings.sqlite3-wal"));
    store.SetString("later", "3");
    second->SetString("from the second", "4");
    EXPECT_EQ(ReadInAnotherProgram(file, "later"), "3");
    EXPECT_EQ(ReadInAnotherProgram(file, "from the second"), "4");
}

void ExpectOpenFails(const std::filesystem::path& dataDirectory, const std::filesystem::path& namedPath) {
    try {
        const SqliteSettingsStore store(dataDirectory);
        ADD_FAILURE() << "opened " << dataDirectory;
    } catch (const SettingsStoreError& error) {
        EXPECT_EQ(error.Path(), namedPath);
        EXPECT_NE(std::string(error.what()).find(namedPath.string()), std::string::npos) << error.what();
    }
}

TEST(SqliteSettingsStore, ReportsBadFilesWithTheirPathAndLeavesThemAlone) {
    struct BadFileCase {
        const char* name;
        std::string bytes;
    };
    const BadFileCase cases[] = {
        {"a short text file", "my notes, not a database\n"},
        {"a page of other bytes", std::string(4096, '\x5a')},
        {"a database file cut after its header",
         "SQLite format 3" + std::string(1, '\0') + std::string(20, '\x7f')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory directory;
        const auto file = directory.Path() / "settings.sqlite3";
        WriteFile(file, c.bytes);
        ExpectOpenFails(directory.Path(), file);
        EXPECT_EQ(ReadFile(file), c.bytes);
    }
}

// Makes a database file with plain SQLite, in the rollback journal mode other programs use.
void MakeDatabase(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* connection = nullptr;
    sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    ASSERT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

// A file the game would misread or change is refused before a byte of it is written (not even
// the switch to WAL), and the error says why.
TEST(SqliteSettingsStore, RefusesADamagedOrForeignDatabaseAndLeavesItAlone) {
    std::string manyKeys = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    for (int i = 0; i < 400; ++i) {
        manyKeys += "INSERT INTO prefs VALUES('key " + std::to_string(i) + "', '" + ValueFor(i) + "');";
    }
    struct Case {
        const char* name;
        std::string sql;
        double keptFraction; // of the file, when it is cut short
        const char* said;
    };
    const Case cases[] = {
        {"another program's table", "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');", 1.0,
         "holds the table notes, which is not the game's"},
        {"a table of the game's name and other columns", "CREATE TABLE prefs(k TEXT, v TEXT, since INTEGER);",
         1.0, "holds a table prefs with other columns than the game's"},
        {"the game's table with a trigger on it",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL); CREATE TABLE log(what TEXT);"
         "CREATE TRIGGER spy AFTER INSERT ON prefs BEGIN INSERT INTO log VALUES(NEW.key); END;",
         1.0, "which is not the game's"},
        // Cut inside the key index: read as it is, the store would hide keys or write them twice.
        {"the game's table cut short", manyKeys, 0.8, "settings database"},
        // Readable, but every write would fail once the game had started on what it read.
        {"a header asking for a newer writer",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);", 1.0,
         "is in a format this game cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory directory;
        const auto file = directory.Path() / "settings.sqlite3";
        MakeDatabase(file, c.sql);
        if (c.keptFraction < 1.0) {
            std::filesystem::resize_file(
                file, static_cast<uintmax_t>(static_cast<double>(std::filesystem::file_size(file)) *
                                             c.keptFraction));
        }
        if (std::string(c.name).find("newer writer") != std::string::npos) {
            std::fstream header(file, std::ios::in | std::ios::out | std::ios::binary);
            header.seekp(18);
            header.put('\x03'); // the file format's write version
        }
        const std::string before = ReadFile(file);
        try {
            const SqliteSettingsStore store(directory.Path());
            ADD_FAILURE() << "opened it";
        } catch (const SettingsStoreError& error) {
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
            EXPECT_EQ(error.Path(), file);
        }
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_FALSE(std::filesystem::exists(directory.Path() / "settings.sqlite3-wal"));
    }
}

TEST(SqliteSettingsStore, ReportsADataDirectoryThatCannotBeCreated) {
    const TemporaryDirectory directory;
    const auto aFile = directory.Path() / "a-file";
    WriteFile(aFile, "x");
    ExpectOpenFails(aFile, aFile);
    ExpectOpenFails(aFile / "below", aFile / "below");
    EXPECT_EQ(ReadFile(aFile), "x");
}

// Why a data folder cannot be made, said on one line and naming the place at fault: a link that
// points nowhere is named with where it points, not the system's "File exists".
TEST(SqliteSettingsStore, SaysWhyADataDirectoryCannotBeMade) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare; // makes the trouble in the test folder
        fs::path dataDirectory;                       // relative to the test folder
        std::string said;                             // after the folder's name; {root}: the test folder
    };
    const std::vector<Case> cases = {
        {"a link to a missing folder",
         [](const fs::path& root) { fs::create_directory_symlink(root / "gone" / "deeper", root / "data"); },
         "data",
         "cannot create the data directory: it is a link to \"{root}/gone/deeper\", which does not exist"},
        // A relative link points from the folder it is in.
        {"a link on the way, relative, to a missing place",
         [](const fs::path& root) {
             fs::create_directory(root / "in");
             fs::create_directory_symlink("../elsewhere", root / "in" / "up");
         },
         "in/up/data",
         ": cannot create the data directory: \"{root}/in/up\" is a link to \"{root}/elsewhere\", which does "
         "not "
         "exist"},
        {"a link to a link to a missing place",
         [](const fs::path& root) {
             fs::create_directory_symlink("second", root / "first");
             fs::create_directory_symlink("missing", root / "second");
         },
         "first", "it is a link to \"{root}/missing\", which does not exist"},
        {"links in a loop are no missing place",
         [](const fs::path& root) {
             fs::create_directory_symlink("second", root / "first");
             fs::create_directory_symlink("first", root / "second");
         },
         "first", std::string(": cannot create the data directory: ") + std::strerror(ELOOP)},
        {"a name with a line break and an escape under a file",
         [](const fs::path& root) { WriteFile(root / "a-file", "x"); }, "a-file/one\ntwo\x1b[2J",
         "{root}/a-file/one\\ntwo\\x1b[2J\": cannot create the data directory: Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory directory;
        c.prepare(directory.Path());
        const fs::path dataDirectory = directory.Path() / c.dataDirectory;
        try {
            const SqliteSettingsStore store(dataDirectory);
            ADD_FAILURE() << "opened " << dataDirectory;
        } catch (const SettingsStoreError& error) {
            const std::string what = error.what();
            EXPECT_EQ(error.Path(), dataDirectory);
            EXPECT_EQ(what.rfind(engine::Quoted(dataDirectory.string()) + ": ", 0), 0u) << what;
            std::string said = c.said;
            for (size_t at = said.find("{root}"); at != std::string::npos; at = said.find("{root}")) {
                said.replace(at, std::string_view("{root}").size(), directory.Path().string());
            }
            EXPECT_NE(what.find(said), std::string::npos) << said << " in " << what;
            EXPECT_EQ(
                std::count_if(what.begin(), what.end(), [](char k) { return k == '\n' || k == '\x1b'; }), 0)
                << what;
        }
        for (const char* missing : {"gone", "missing", "elsewhere"}) {
            EXPECT_FALSE(fs::exists(directory.Path() / missing)) << missing;
        }
    }
}

// Folder and file permissions do not stop the superuser, so when the tests run as root the
// attempt is made in a child that has given up its privileges.
TEST(SqliteSettingsStore, ReportsAFolderOrFileWithoutWritePermission) {
    GLOWTILE_SKIP_WITHOUT_FORK();
    struct PermissionCase {
        const char* name;
        bool protectFolder;
    };
    for (const PermissionCase c : {PermissionCase{"read-only data directory", true},
                                   PermissionCase{"read-only database file", false}}) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory directory;
        const auto dataDirectory = directory.Path() / "data";
        const auto file = dataDirectory / "settings.sqlite3";
        {
            SqliteSettingsStore store(dataDirectory);
            store.SetString("kept", "yes");
        }
        std::filesystem::permissions(directory.Path(), std::filesystem::perms(0755));
        std::filesystem::permissions(file, std::filesystem::perms(0444));
        std::filesystem::permissions(dataDirectory, std::filesystem::perms(c.protectFolder ? 0555 : 0777));
        const std::filesystem::path expectedPath = c.protectFolder ? dataDirectory : file;

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t Nobody = 65534;
            if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
                ::_exit(10);
            }
            try {
                const SqliteSettingsStore store(dataDirectory);
                ::_exit(11);
            } catch (const SettingsStoreError& error) {
                const bool named = error.Path() == expectedPath &&
                                   std::string(error.what()).find(expectedPath.string()) != std::string::npos;
                ::_exit(named ? 0 : 12);
            } catch (...) {
                ::_exit(13);
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // 10: could not drop privileges, 11: opened, 12: wrong path named, 13: another error.
        EXPECT_EQ(WEXITSTATUS(status), 0);

        std::filesystem::permissions(dataDirectory, std::filesystem::perms(0755));
        std::filesystem::permissions(file, std::filesystem::perms(0644));
        const SqliteSettingsStore store(dataDirectory);
        EXPECT_EQ(store.GetString("kept"), "yes");
    }
}

} // namespace

namespace {

uintmax_t LogBytes(const std::filesystem::path& dataDirectory) {
    std::error_code missing;
    const uintmax_t size = std::filesystem::file_size(dataDirectory / "settings.sqlite3-wal", missing);
    return missing ? 0 : size;
}

// Another program with the file open, as a database tool or a second game would have it:
// SQLite then folds nothing in as the store closes.
class OtherConnection {
public:
    explicit OtherConnection(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &_connection, SQLITE_OPEN_READWRITE, nullptr);
        Run("SELECT count(*) FROM prefs");
    }
    ~OtherConnection() { sqlite3_close(_connection); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    void Run(const char* sql) {
        ASSERT_EQ(sqlite3_exec(_connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

private:
    sqlite3* _connection = nullptr;
};

} // namespace

TEST(SqliteSettingsStore, KeepsItsLogSmallAndEmptiesItAtACheckpoint) {
    const TemporaryDirectory directory;
    std::optional<SqliteSettingsStore> store(std::in_place, directory.Path());
    OtherConnection other(store->FilePath());
    // Two hundred writes of a page each: some 800 KB of log if it were never folded in.
    for (uint32_t i = 0; i < 200; ++i) {
        store->SetString("best", ValueFor(i) + std::string(2000, 'x'));
    }
    constexpr uintmax_t PageWithHeader = 4096 + 24;
    EXPECT_LE(LogBytes(directory.Path()),
              std::max<uintmax_t>(SqliteSettingsStore::JournalSizeLimitBytes,
                                  (SqliteSettingsStore::WalCheckpointPages + 4) * PageWithHeader));
    EXPECT_TRUE(store->Checkpoint());
    EXPECT_EQ(LogBytes(directory.Path()), 0u);
    EXPECT_EQ(store->GetString("best"), ValueFor(199) + std::string(2000, 'x'));

    // A read under way in the other program holds the checkpoint up: no wait, no error, the
    // log stays until the next checkpoint.
    other.Run("BEGIN");
    other.Run("SELECT count(*) FROM prefs");
    store->SetString("best", "while read");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(store->Checkpoint());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500))
        << "no wait for the lock";
    EXPECT_GT(LogBytes(directory.Path()), 0u);
    other.Run("COMMIT");
    store->SetString("best", "after the read");

    // The store closing while the other program has the file open still leaves no log.
    store.reset();
    EXPECT_EQ(LogBytes(directory.Path()), 0u);
    EXPECT_EQ(QueryFile(directory.Path() / "settings.sqlite3", "SELECT value FROM prefs WHERE key = 'best'"),
              "after the read");
}
