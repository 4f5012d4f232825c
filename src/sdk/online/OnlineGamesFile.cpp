// The online service's tables in games.sqlite3: runs, outbox and pages, each query prepared.
#include "sdk/online/OnlineGamesFile.h"

#include "engine/storage/SqliteStatement.h"

#include <exception>
#include <utility>

namespace sdk::online {

namespace {

// Keeps runs, waiting posts and leaderboard pages in SQLite, with faults reported instead of
// thrown. Open has to succeed first: LocalGamesFile makes or checks the tables, then a second
// connection opens on the same file with the same 2000 ms lock wait. Each later read or write is a
// lambda run by Guarded, which hands failures to Report. A run enters through AddRun, may gain a
// waiting post in StoreGameRecord, and leaves through RemovePost or ForgetRuns.
constexpr int BusyTimeoutMilliseconds = 2000;

// A write transaction that rolls back unless committed, also when a statement throws.
class Transaction {
public:
    // BEGIN IMMEDIATE takes the write lock at once, so a wait for another program comes before any
    // change, not between two of them. If it throws, the object was never built and no ROLLBACK
    // runs.
    explicit Transaction(engine::SqliteDatabase& database) : _database(database) {
        _database.Execute("BEGIN IMMEDIATE");
    }
    ~Transaction() {
        if (!_committed) {
            try {
                _database.Execute("ROLLBACK");
            } catch (...) {
                // SQLite has rolled back already when its statement failed that way.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        _database.Execute("COMMIT");
        // Set only after COMMIT has gone through; if that throws, the destructor still rolls back.
        _committed = true;
    }

private:
    engine::SqliteDatabase& _database;
    bool _committed = false;
};

// For statements that return no rows. An UPDATE or DELETE that matches nothing is Done as well, so
// success here does not mean that a row changed.
bool Done(engine::SqliteStatement& statement) { return statement.Step() == engine::SqliteStep::Done; }

} // namespace

OnlineGamesFile::OnlineGamesFile(std::filesystem::path dataDirectory, FaultReporter reporter)
    : _directory(std::move(dataDirectory)), _reporter(std::move(reporter)) {}

OnlineGamesFile::~OnlineGamesFile() = default;

bool OnlineGamesFile::Open() {
    _tables = std::make_unique<games::LocalGamesFile>(_directory, BusyTimeoutMilliseconds, _reporter);
    if (!_tables->Open()) {
        return false; // its own line said why
    }
    try {
        _database = std::make_unique<engine::SqliteDatabase>(_tables->Path(), "games database",
                                                             BusyTimeoutMilliseconds);
        // The setting belongs to the connection, not to the file, so it has to be made at each
        // opening.
        _database->Execute("PRAGMA synchronous=NORMAL");
        return true;
    } catch (const std::exception& error) {
        _database.reset();
        Report(std::string(error.what()) + "; playing on without the online leaderboard");
        return false;
    }
}

template <class Work>
bool OnlineGamesFile::Guarded(const char* what, Work work) {
    if (!_database) {
        return false;
    }
    std::string line;
    try {
        if (work()) {
            _lastFault.clear();
            return true;
        }
        line = _database->Failure(what);
    } catch (const std::exception& error) {
        line = error.what();
    }
    Report(line);
    return false;
}

// Line ends are flattened before the comparison, since _lastFault holds the flattened text. Ten
// calls failing alike in a row give one line; faults A, B, A give three, because only the latest
// is remembered.
void OnlineGamesFile::Report(const std::string& line) {
    std::string oneLine = line;
    for (char& character : oneLine) {
        if (character == '\n' || character == '\r') {
            character = ' ';
        }
    }
    if (oneLine == _lastFault) {
        return;
    }
    _lastFault = oneLine;
    if (_reporter) {
        _reporter(oneLine);
    }
}

// A step that fails midway ends the loop: the fault is reported, and the runs read so far are
// still returned.
std::vector<PooledRun> OnlineGamesFile::ReadRuns() {
    std::vector<PooledRun> runs;
    (void)Guarded("cannot read the runs in the games database", [&] {
        engine::SqliteStatement query =
            _database->Prepare("SELECT run_id, seed, expires_at, taken FROM runs ORDER BY rowid");
        engine::SqliteStep step = engine::SqliteStep::Row;
        while ((step = query.Step()) == engine::SqliteStep::Row) {
            runs.push_back({query.ColumnText(0), static_cast<uint64_t>(query.ColumnInteger(1)),
                            query.ColumnInteger(2), query.ColumnInteger(3) != 0});
        }
        return step == engine::SqliteStep::Done;
    });
    return runs;
}

bool OnlineGamesFile::AddRun(const PooledRun& run) {
    return Guarded("cannot keep a run in the games database", [&] {
        engine::SqliteStatement insert = _database->Prepare(
            "INSERT OR REPLACE INTO runs(run_id, seed, expires_at, taken) VALUES(?1, ?2, ?3, ?4)");
        insert.BindText(1, run.runId);
        // Seeds are below 2^53, well inside SQLite's integers.
        insert.BindInteger(2, static_cast<int64_t>(run.seed));
        insert.BindInteger(3, run.expiresAt);
        insert.BindInteger(4, run.taken ? 1 : 0);
        return Done(insert);
    });
}

bool OnlineGamesFile::MarkTaken(const std::string& runId) {
    return Guarded("cannot mark a run as started in the games database", [&] {
        engine::SqliteStatement update = _database->Prepare("UPDATE runs SET taken = 1 WHERE run_id = ?1");
        update.BindText(1, runId);
        return Done(update);
    });
}

// With now = 1000, a run expiring at 1000 goes and one expiring at 1001 stays, unless it is
// untaken and untakenToo is set. The outbox condition stands outside the brackets, so a run with a
// waiting post stays in either case; RemovePost deletes it later.
bool OnlineGamesFile::ForgetRuns(int64_t now, bool untakenToo) {
    return Guarded("cannot clear old runs from the games database", [&] {
        engine::SqliteStatement remove =
            _database->Prepare("DELETE FROM runs WHERE (expires_at <= ?1 OR (?2 AND taken = 0)) "
                               "AND run_id NOT IN (SELECT run_id FROM outbox)");
        remove.BindInteger(1, now);
        remove.BindInteger(2, untakenToo ? 1 : 0);
        return Done(remove);
    });
}

bool OnlineGamesFile::StoreGameRecord(const std::string& record, const std::optional<std::string>& runId) {
    return Guarded("cannot store a game's record in the games database", [&] {
        // Declared before the statements, so that on an early return they are destroyed first and
        // ROLLBACK runs after them.
        Transaction transaction(*_database);
        engine::SqliteStatement insert = _database->Prepare(
            "INSERT INTO records(finished, record) VALUES(strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?1)");
        insert.BindText(1, record);
        if (!Done(insert)) {
            return false;
        }
        if (runId) {
            engine::SqliteStatement post = _database->Prepare(
                "INSERT INTO outbox(run_id, record, attempts, next_attempt) VALUES(?1, ?2, 0, 0)");
            post.BindText(1, *runId);
            post.BindText(2, record);
            if (!Done(post)) {
                // The record inserted above is undone too, so a game with a run is not kept
                // without its post.
                return false;
            }
        }
        transaction.Commit();
        return true;
    });
}

// Takes the post with the lowest id and leaves it in the table until RemovePost. An empty result
// means either no post or a failed read; only the second is reported.
std::optional<OutboxRow> OnlineGamesFile::FirstPost() {
    std::optional<OutboxRow> row;
    (void)Guarded("cannot read the posts waiting in the games database", [&] {
        engine::SqliteStatement query =
            _database->Prepare("SELECT id, run_id, record, attempts FROM outbox ORDER BY id LIMIT 1");
        const engine::SqliteStep step = query.Step();
        if (step == engine::SqliteStep::Row) {
            row = OutboxRow{query.ColumnInteger(0), query.ColumnText(1), query.ColumnText(2),
                            query.ColumnInteger(3)};
        }
        return step != engine::SqliteStep::Failed;
    });
    return row;
}

int64_t OnlineGamesFile::PostCount() {
    int64_t count = 0;
    (void)Guarded("cannot read the posts waiting in the games database", [&] {
        engine::SqliteStatement query = _database->Prepare("SELECT COUNT(*) FROM outbox");
        // COUNT(*) gives one row even for an empty table, so anything but Row is a fault; the
        // caller then gets 0, as for an empty outbox.
        if (query.Step() != engine::SqliteStep::Row) {
            return false;
        }
        count = query.ColumnInteger(0);
        return true;
    });
    return count;
}

bool OnlineGamesFile::RemovePost(const OutboxRow& row) {
    return Guarded("cannot remove a posted game from the games database", [&] {
        Transaction transaction(*_database);
        engine::SqliteStatement post = _database->Prepare("DELETE FROM outbox WHERE id = ?1");
        post.BindInteger(1, row.id);
        engine::SqliteStatement run = _database->Prepare("DELETE FROM runs WHERE run_id = ?1");
        run.BindText(1, row.runId);
        // Leaving without Commit undoes whichever delete went through, so the post and its run
        // stay together.
        if (!Done(post) || !Done(run)) {
            return false;
        }
        transaction.Commit();
        return true;
    });
}

// The count rises in the table, not in row: a post read with attempts 2 is stored as 3 while row
// still says 2, until FirstPost reads it again.
bool OnlineGamesFile::PostFailed(const OutboxRow& row, int64_t nextAttemptMilliseconds) {
    return Guarded("cannot note a failed post in the games database", [&] {
        engine::SqliteStatement update =
            _database->Prepare("UPDATE outbox SET attempts = attempts + 1, next_attempt = ?2 WHERE id = ?1");
        update.BindInteger(1, row.id);
        update.BindInteger(2, nextAttemptMilliseconds);
        return Done(update);
    });
}

bool OnlineGamesFile::KeepPage(const KeptPage& page) {
    return Guarded("cannot keep a leaderboard page in the games database", [&] {
        engine::SqliteStatement upsert =
            _database->Prepare("INSERT OR REPLACE INTO pages(window, fetched_at, body) VALUES(?1, ?2, ?3)");
        upsert.BindText(1, page.window);
        upsert.BindInteger(2, page.fetchedAt);
        upsert.BindText(3, page.body);
        return Done(upsert);
    });
}

// The query names no order, so callers cannot count on one. As in ReadRuns, a failure midway
// leaves the pages read so far in the result.
std::vector<KeptPage> OnlineGamesFile::ReadPages() {
    std::vector<KeptPage> pages;
    (void)Guarded("cannot read the kept leaderboard pages in the games database", [&] {
        engine::SqliteStatement query = _database->Prepare("SELECT window, fetched_at, body FROM pages");
        engine::SqliteStep step = engine::SqliteStep::Row;
        while ((step = query.Step()) == engine::SqliteStep::Row) {
            pages.push_back({query.ColumnText(0), query.ColumnInteger(1), query.ColumnText(2)});
        }
        return step == engine::SqliteStep::Done;
    });
    return pages;
}

} // namespace sdk::online
