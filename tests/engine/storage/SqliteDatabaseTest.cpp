// The SQLite helper both stores share: its error texts, its statements' values and their reset.
#include "engine/storage/SqliteDatabase.h"

#include "engine/base/Utf8.h"
#include "engine/storage/SettingsStore.h"
#include "support/BrowserBuild.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::SettingsStoreError;
using engine::SqliteDatabase;
using engine::SqliteStatement;
using engine::SqliteStatementUse;
using engine::SqliteStep;

// Busy timeout for the connections opened here: a statement that meets another connection's lock
// fails at once instead of holding the test up.
constexpr int NoWait = 0;

TEST(SqliteDatabase, AFailureNamesTheFileWhatWasDoneAndWhy) {
    struct FailureCase {
        const char* name;
        // Prepares the file (and may hold it open in `other`), then does what fails.
        std::function<void(const std::filesystem::path& file, std::optional<SqliteDatabase>& other)> run;
        std::string expected; // what follows the file's name
    };
    // Each row gives only the end of the message. The loop puts the quoted file name and ": " in
    // front and compares the whole text, so any change of wording shows.
    const FailureCase cases[] = {
        {"SQL that does not parse",
         [](const auto& file, auto&) {
             (void)SqliteDatabase(file, "test database", NoWait).Prepare("SELEC 1");
         },
         "cannot use the test database: near \"SELEC\": syntax error"},
        {"a file that is no database",
         [](const auto& file, auto&) {
             // The temporary stream is closed at the end of this statement, so the text is on disk
             // before SQLite opens the file.
             std::ofstream(file) << "a shopping list, not a database\n";
             SqliteDatabase(file, "test database", NoWait).Execute("PRAGMA journal_mode=WAL");
         },
         "cannot use the test database: the file is not a SQLite database (it is left as it is)"},
        {"a write lock held by another connection",
         [](const auto& file, auto& other) {
             // Kept in the caller's optional, so this connection and its open transaction outlast
             // the failing write below. The table is made before the lock is taken.
             other.emplace(file, "other database", NoWait).Execute("CREATE TABLE t(x)");
             // IMMEDIATE takes the write lock now. A plain BEGIN would take none until its first
             // write, and the insert below would go through.
             other->Execute("BEGIN IMMEDIATE");
             SqliteDatabase database(file, "test database", NoWait);
             // Run reports failure by returning false, which leaves the wording to the caller:
             // Fail then throws with the caller's phrase in front of the reason. Had the insert
             // worked, nothing would throw and the loop would report "nothing failed".
             if (!database.Prepare("INSERT INTO t VALUES(1)").Run()) {
                 EXPECT_TRUE(database.LastFailureWasBusy());
                 database.Fail("cannot write to the test database");
             }
         },
         "cannot write to the test database: the file is locked by another program (another running game?)"},
        {"a constraint broken",
         [](const auto& file, auto&) {
             SqliteDatabase database(file, "test database", NoWait);
             database.Execute("CREATE TABLE t(x NOT NULL)");
             if (!database.Prepare("INSERT INTO t VALUES(NULL)").Run()) {
                 EXPECT_FALSE(database.LastFailureWasBusy());
                 // Message gives SQLite's own text, which Fail passes on here. For a lock the
                 // error carries a plainer sentence instead.
                 EXPECT_EQ(database.Message(), "NOT NULL constraint failed: t.x");
                 database.Fail("cannot write to the test database");
             }
         },
         "cannot write to the test database: NOT NULL constraint failed: t.x"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so no case meets another's file. Declared before the
        // optional connection, it is destroyed after it, when the database is already closed.
        const TemporaryDirectory directory;
        const auto file = directory.Path() / "test.sqlite3";
        std::optional<SqliteDatabase> other;
        try {
            c.run(file, other);
            ADD_FAILURE() << "nothing failed";
        } catch (const SettingsStoreError& error) {
            EXPECT_EQ(error.Path(), file);
            EXPECT_EQ(std::string(error.what()), engine::Quoted(file.string()) + ": " + c.expected);
        }
    }
}

TEST(SqliteDatabase, AFileThatCannotBeOpenedIsNamed) {
    const TemporaryDirectory directory;
    // SQLite creates a missing database file but not a missing parent folder, so opening this path
    // must fail.
    const auto file = directory.Path() / "missing folder" / "test.sqlite3";
    try {
        const SqliteDatabase database(file, "test database", NoWait);
        ADD_FAILURE() << "opened " << file;
    } catch (const SettingsStoreError& error) {
        EXPECT_EQ(error.Path(), file);
        EXPECT_EQ(std::string(error.what()), engine::Quoted(file.string()) +
                                                 ": cannot open the test database: unable to open "
                                                 "database file");
    }
}

// Before a store opens its file: the folder made when missing, and an error that names the
// folder or the file at fault, which is left as it was.
TEST(SqliteDatabase, TheFolderCheckNamesTheFolderOrTheFileAtFault) {
    struct FolderCase {
        const char* name;
        std::function<void(const std::filesystem::path& root)> make;
        std::string directory; // below the root
        std::string file;      // below the directory
        std::string named;     // below the root; empty when the check passes
        std::string said;
    };
    const FolderCase cases[] = {
        {"a missing folder is made", [](const auto&) {}, "new/data", "test.sqlite3", "", ""},
        {"a file in the folder's place",
         [](const auto& root) { std::ofstream(root / "data") << "the player's own file"; }, "data",
         "test.sqlite3", "data", "cannot create the data directory"},
        {"a folder in the file's place",
         [](const auto& root) {
             // Makes a folder where the file should be, with another inside it. The inner one lets
             // the end of the loop see that nothing was removed.
             std::filesystem::create_directories(root / "data" / "test.sqlite3" / "kept");
         },
         "data", "test.sqlite3", "data/test.sqlite3",
         "is a folder, not the test database (it is left as it is)"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory root;
        c.make(root.Path());
        const std::filesystem::path directory = root.Path() / c.directory;
        try {
            SqliteDatabase::CheckFolderFor(directory, directory / c.file, "test database");
            // Reached only when the check passed, which is right just for the rows that name no
            // culprit. The folder must then exist, also when it was missing before, as "new/data"
            // was.
            EXPECT_EQ(c.named, "") << "passed";
            EXPECT_TRUE(std::filesystem::is_directory(directory));
        } catch (const SettingsStoreError& error) {
            // Stops here when an error was not expected: with an empty name the path below would
            // be the root itself and the comparison would mislead.
            ASSERT_NE(c.named, "") << error.what();
            EXPECT_EQ(error.Path(), root.Path() / c.named);
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix. The message may go on, for instance with a reason from the system.
            EXPECT_EQ(std::string(error.what())
                          .rfind(engine::Quoted((root.Path() / c.named).string()) + ": " + c.said, 0),
                      0u)
                << error.what();
        }
        // Looks at the disk rather than at the case: only the second row puts a regular file here,
        // and it must still hold its text after the refusal.
        if (std::filesystem::is_regular_file(root.Path() / "data")) {
            std::ifstream kept(root.Path() / "data");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the player's own file");
        }
        if (std::filesystem::exists(root.Path() / "data" / "test.sqlite3")) {
            EXPECT_TRUE(std::filesystem::is_directory(root.Path() / "data" / "test.sqlite3" / "kept"));
        }
    }
}

// A store names the indexes it makes; any other index, or one of its names on another table,
// is another program's.
TEST(SqliteDatabase, TheCheckBeforeUseTakesOnlyTheStoresOwnIndexes) {
    // Each table with its columns and the indexes it may have. The index t_by_b belongs to t
    // alone, and u has none.
    const std::vector<engine::SqliteTable> tables{{"t", {"a", "b"}, {"t_by_b"}}, {"u", {"x"}}};
    struct IndexCase {
        const char* sql;
        const char* refused; // empty when the file is taken
    };
    // The first row has no table u and still passes, so a missing table is no reason to refuse. In
    // the second, PRIMARY KEY and UNIQUE make SQLite add indexes of its own, which must not count
    // as another program's.
    const IndexCase cases[] = {
        {"CREATE TABLE t(a, b); CREATE INDEX t_by_b ON t(b);", ""},
        {"CREATE TABLE t(a PRIMARY KEY, b); CREATE TABLE u(x UNIQUE);", ""},
        {"CREATE TABLE t(a, b); CREATE INDEX mine ON t(a);", "holds the index mine, which is not the game's"},
        {"CREATE TABLE t(a, b); CREATE TABLE u(x); CREATE INDEX t_by_b ON u(x);",
         "holds the index t_by_b, which is not the game's"},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.sql);
        const TemporaryDirectory directory;
        SqliteDatabase database(directory.Path() / "test.sqlite3", "test database", NoWait);
        // Runs the script one statement at a time. Every script must end with a semicolon:
        // otherwise find returns npos, end + 1 wraps to 0, nothing is removed and the loop never
        // ends.
        for (std::string_view rest = c.sql; !rest.empty();) {
            const std::size_t end = rest.find(';');
            // A view into the script has no terminating NUL at the semicolon, so the piece is
            // copied into a string, which lives until Execute returns.
            database.Execute(std::string(rest.substr(0, end)).c_str());
            rest.remove_prefix(end + 1);
            while (!rest.empty() && rest.front() == ' ') {
                rest.remove_prefix(1);
            }
        }
        try {
            database.CheckBeforeUse(tables);
            EXPECT_STREQ(c.refused, "") << "taken";
        } catch (const SettingsStoreError& error) {
            // Must come with the search below, because an empty text is found in every message and
            // would let an unexpected refusal pass.
            EXPECT_NE(std::string(c.refused), "") << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refused), std::string::npos) << error.what();
        }
    }
}

// A store closing down stops waiting for another program's lock at once, not after its timeout.
TEST(SqliteDatabase, AStoppableWaitForALockGivesUpWhenToldTo) {
    GLOWTILE_SKIP_WITHOUT_THREADS();
    constexpr int LongWait = 5000;
    const TemporaryDirectory directory;
    const auto file = directory.Path() / "test.sqlite3";
    SqliteDatabase holder(file, "other database", NoWait);
    holder.Execute("CREATE TABLE t(x)");
    holder.Execute("BEGIN IMMEDIATE");
    SqliteDatabase database(file, "test database", NoWait);
    std::atomic<bool> stop = false;
    database.SetBusyTimeout(LongWait, stop);
    SqliteStatement insert = database.Prepare("INSERT INTO t VALUES(1)");
    // Read before the thread starts, so its 100 ms sleep lies wholly inside the measured time.
    const auto start = std::chrono::steady_clock::now();
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    // Blocks this thread until the other one raises the flag. It is an EXPECT, not an ASSERT,
    // because leaving the test before the join would destroy a running thread and end the process.
    EXPECT_FALSE(insert.Run());
    stopper.join();
    EXPECT_TRUE(database.LastFailureWasBusy()) << database.Message();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The flag goes up after 100 ms and the full timeout is 5000 ms. A wait between 90 and 2500 ms
    // therefore shows that the flag ended it, with room for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(90)) << "it gave up before it was told to";
    EXPECT_LT(waited, std::chrono::milliseconds(LongWait / 2)) << "it waited out its timeout";
    holder.Execute("COMMIT");
    stop = false;
    // The same prepared statement runs again after its failure, so a failed Run must leave it
    // usable.
    EXPECT_TRUE(insert.Run()) << "the wait comes back once the flag is down";
}

TEST(SqliteStatement, ReadsBackTextAndIntegersAsBound) {
    const TemporaryDirectory directory;
    SqliteDatabase database(directory.Path() / "test.sqlite3", "test database", NoWait);
    // The columns have no declared type, so SQLite stores each value as it was bound, without
    // converting it.
    database.Execute("CREATE TABLE t(text, number)");
    struct ValueCase {
        std::string text;
        int64_t number;
    };
    // The length 17 is given because a string built from the bare literal would stop at the NUL.
    // The integers are the two ends of the 64-bit range, which a narrower type on the way would
    // cut.
    const ValueCase cases[] = {
        {"", 0},
        {std::string("with a NUL\0inside", 17), std::numeric_limits<int64_t>::min()},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB2 'quoted'; DROP TABLE t", std::numeric_limits<int64_t>::max()},
    };
    SqliteStatement insert = database.Prepare("INSERT INTO t VALUES(?1, ?2)");
    // The table starts empty, so SQLite numbers the rows from 1 and case i is found at rowid i +
    // 1. Parameters count from 1 as well, columns from 0.
    SqliteStatement select = database.Prepare("SELECT text, number FROM t WHERE rowid = ?1");
    for (size_t i = 0; i < std::size(cases); ++i) {
        {
            // Bound by copy: the text is gone before the statement runs.
            std::string text = cases[i].text;
            insert.BindText(1, text);
            // Overwrites the text at the same length, so a binding that only pointed at it would
            // store a row of x.
            text.assign(text.size(), 'x');
            insert.BindInteger(2, cases[i].number);
            ASSERT_TRUE(insert.Run()) << database.Message();
        }
        // Resets the select when the pass ends, since SQLite refuses to bind to a statement that
        // is still being stepped. The insert needs no such guard because Run resets it.
        const SqliteStatementUse use(select);
        select.BindInteger(1, static_cast<int64_t>(i + 1));
        ASSERT_EQ(select.Step(), SqliteStep::Row) << database.Message();
        EXPECT_EQ(select.ColumnText(0), cases[i].text) << i;
        EXPECT_EQ(select.ColumnInteger(1), cases[i].number) << i;
        EXPECT_EQ(select.Step(), SqliteStep::Done) << i;
    }
    // Run leaves nothing bound: an insert run again without values stores NULLs.
    ASSERT_TRUE(insert.Run());
    const SqliteStatementUse use(select);
    // The three cases took rowids 1 to 3, so the insert without values is row 4. Its NULLs read
    // back as "" and 0.
    select.BindInteger(1, static_cast<int64_t>(std::size(cases) + 1));
    ASSERT_EQ(select.Step(), SqliteStep::Row);
    EXPECT_EQ(select.ColumnText(0), "");
    EXPECT_EQ(select.ColumnInteger(1), 0);
}

// Without the write-ahead log a reading statement that is not reset keeps its file read-locked,
// and no other connection can write: the use must reset it also when the query ends by throwing.
TEST(SqliteStatement, AUseEndsItsReadAlsoWhenTheQueryThrows) {
    const TemporaryDirectory directory;
    const auto file = directory.Path() / "test.sqlite3";
    SqliteDatabase reader(file, "test database", NoWait);
    reader.Execute("CREATE TABLE t(x)");
    // Two rows, so that a single Step leaves the query unfinished and its read lock held.
    reader.Execute("INSERT INTO t VALUES(1), (2)");
    SqliteDatabase writer(file, "test database", NoWait);
    SqliteStatement insert = writer.Prepare("INSERT INTO t VALUES(3)");
    SqliteStatement select = reader.Prepare("SELECT x FROM t");

    ASSERT_EQ(select.Step(), SqliteStep::Row);
    EXPECT_FALSE(insert.Run()) << "the unfinished read should hold the lock";
    EXPECT_TRUE(writer.LastFailureWasBusy()) << writer.Message();
    // Ends the first read by hand, so the second half starts without a lock and tests the use
    // alone.
    select.Reset();

    try {
        const SqliteStatementUse use(select);
        ASSERT_EQ(select.Step(), SqliteStep::Row);
        // Unwinding destroys the use, which must reset the select even though the query never
        // reached its end.
        throw std::runtime_error("the query gives up");
    } catch (const std::runtime_error&) {
    }
    // The select is still alive here, so only the reset made by the use can have let the writer
    // in.
    EXPECT_TRUE(insert.Run()) << writer.Message();
}

} // namespace
