// The SQLite helper both stores share: its error texts, its statements' values and their reset.
#include "engine/storage/SqliteDatabase.h"

#include "engine/base/Utf8.h"
#include "engine/storage/SettingsStore.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using engine::SettingsStoreError;
using engine::SqliteDatabase;
using engine::SqliteStatement;
using engine::SqliteStatementUse;
using engine::SqliteStep;

constexpr int NoWait = 0;

TEST(SqliteDatabase, AFailureNamesTheFileWhatWasDoneAndWhy) {
    struct FailureCase {
        const char* name;
        // Prepares the file (and may hold it open in `other`), then does what fails.
        std::function<void(const std::filesystem::path& file, std::optional<SqliteDatabase>& other)> run;
        std::string expected; // what follows the file's name
    };
    const FailureCase cases[] = {
        {"SQL that does not parse",
         [](const auto& file, auto&) {
             (void)SqliteDatabase(file, "test database", NoWait).Prepare("SELEC 1");
         },
         "cannot use the test database: near \"SELEC\": syntax error"},
        {"a file that is no database",
         [](const auto& file, auto&) {
             std::ofstream(file) << "a shopping list, not a database\n";
             SqliteDatabase(file, "test database", NoWait).Execute("PRAGMA journal_mode=WAL");
         },
         "cannot use the test database: the file is not a SQLite database (it is left as it is)"},
        {"a write lock held by another connection",
         [](const auto& file, auto& other) {
             other.emplace(file, "other database", NoWait).Execute("CREATE TABLE t(x)");
             other->Execute("BEGIN IMMEDIATE");
             SqliteDatabase database(file, "test database", NoWait);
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
                 EXPECT_EQ(database.Message(), "NOT NULL constraint failed: t.x");
                 database.Fail("cannot write to the test database");
             }
         },
         "cannot write to the test database: NOT NULL constraint failed: t.x"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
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

TEST(SqliteStatement, ReadsBackTextAndIntegersAsBound) {
    const TemporaryDirectory directory;
    SqliteDatabase database(directory.Path() / "test.sqlite3", "test database", NoWait);
    database.Execute("CREATE TABLE t(text, number)");
    struct ValueCase {
        std::string text;
        int64_t number;
    };
    const ValueCase cases[] = {
        {"", 0},
        {std::string("with a NUL\0inside", 17), std::numeric_limits<int64_t>::min()},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB2 'quoted'; DROP TABLE t", std::numeric_limits<int64_t>::max()},
    };
    SqliteStatement insert = database.Prepare("INSERT INTO t VALUES(?1, ?2)");
    SqliteStatement select = database.Prepare("SELECT text, number FROM t WHERE rowid = ?1");
    for (size_t i = 0; i < std::size(cases); ++i) {
        {
            // Bound by copy: the text is gone before the statement runs.
            std::string text = cases[i].text;
            insert.BindText(1, text);
            text.assign(text.size(), 'x');
            insert.BindInteger(2, cases[i].number);
            ASSERT_TRUE(insert.Run()) << database.Message();
        }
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
    reader.Execute("INSERT INTO t VALUES(1), (2)");
    SqliteDatabase writer(file, "test database", NoWait);
    SqliteStatement insert = writer.Prepare("INSERT INTO t VALUES(3)");
    SqliteStatement select = reader.Prepare("SELECT x FROM t");

    ASSERT_EQ(select.Step(), SqliteStep::Row);
    EXPECT_FALSE(insert.Run()) << "the unfinished read should hold the lock";
    EXPECT_TRUE(writer.LastFailureWasBusy()) << writer.Message();
    select.Reset();

    try {
        const SqliteStatementUse use(select);
        ASSERT_EQ(select.Step(), SqliteStep::Row);
        throw std::runtime_error("the query gives up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(insert.Run()) << writer.Message();
}

} // namespace
