// The local games service on a real SQLite file and its real worker thread: players, best scores,
// ranks, pages and profiles; the file's faults; a frame that never waits for the file.
//
// [SECTION] the fixture
// [SECTION] players, scores, pages
// [SECTION] names
// [SECTION] a file that cannot be used
// [SECTION] another program's lock, and closing
#include "sdk/games/LocalGamesService.h"
#include "engine/base/Utf8.h"

#include "sdk/games/FaultLines.h"

#include "engine/storage/SqliteDatabase.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using sdk::games::LeaderboardCollection;
using sdk::games::LeaderboardScore;
using sdk::games::LeaderboardScoreData;
using sdk::games::LeaderboardStart;
using sdk::games::LeaderboardTimeSpan;
using sdk::games::LocalGamesService;
using sdk::games::LocalGamesServiceSettings;
using sdk::games::SignInStatus;
using sdk::games::UserProfile;

// [SECTION] the fixture
namespace {

// The scenarios post to and load from this one board. The hand-made files spell the same name out
// in their SQL, so a change here has to be made in those INSERT statements too, or their scores
// land on a board that is never loaded.
constexpr const char* Board = "high-score";
using Clock = std::chrono::steady_clock;

// Binary mode keeps the bytes as they are on disk, which the before and after comparisons need. A
// file that cannot be opened reads as an empty string, so a missing file and an empty one look the
// same to the caller.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The steady clock does not jump when the system time is set, and the double keeps fractions of a
// millisecond.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Another program on the same file (a second running game, a database tool) holding its write
// lock until Release.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) : _database(file, "other program's database", 0) {
        // IMMEDIATE takes the write lock at once. A plain BEGIN would take none until the first
        // write, and the holder would hold nothing back.
        _database.Execute("BEGIN IMMEDIATE");
    }
    // A test that leaves its block early still lets the lock go.
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    void Release() {
        if (_holding) {
            // Cleared before the COMMIT, so the destructor after an explicit Release does nothing.
            // A second COMMIT would fail, as no transaction is open any more.
            _holding = false;
            _database.Execute("COMMIT");
        }
    }

private:
    engine::SqliteDatabase _database;
    bool _holding = true;
};

class LocalGamesServiceTest : public testing::Test {
protected:
    // Services opened this way share the fixture's folder and so one file. That is how a test
    // plays several devices, or a later run of the same game.
    std::unique_ptr<LocalGamesService> Open(LocalGamesServiceSettings settings = {}) {
        return OpenIn(folder.Path(), std::move(settings));
    }
    std::unique_ptr<LocalGamesService> OpenIn(const std::filesystem::path& directory,
                                              LocalGamesServiceSettings settings = {}) {
        // Only a missing reporter is filled in. A test that counts the lines of one service passes
        // its own; otherwise the lines gather in the fixture's log, where a test can assert that
        // there were none.
        if (!settings.reportFault) {
            settings.reportFault = faults.Reporter();
        }
        // The service gets the engine's main thread queue, so its answers arrive when a test steps
        // a frame, not when the worker finishes.
        return std::make_unique<LocalGamesService>(directory, headless.GetEngine().GetMainThreadQueue(),
                                                   std::move(settings));
    }
    // The device decides which stored player signs in. The name counts only when that device has
    // no player yet.
    std::unique_ptr<LocalGamesService> OpenDevice(const std::string& device, const std::string& name) {
        return Open({.offline = false, .device = device, .displayName = name});
    }
    [[nodiscard]] std::filesystem::path File() const { return folder.Path() / LocalGamesService::FileName; }

    // Lets the worker finish and steps frames until the answer is in; asserts that it came in a
    // later frame, not in the call.
    template <class T>
    T Await(LocalGamesService& service, std::optional<T>& answer) {
        // The helpers below make their call and come straight here, so an answer already present
        // can only have been given inside the call.
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        // The order within a round matters: the worker has to be done before the frame is stepped,
        // or the frame may run before there is an answer to deliver. Three rounds bound the wait,
        // so a lost answer fails the test instead of hanging it.
        for (int frame = 0; frame < 3 && !answer.has_value(); ++frame) {
            service.WaitForIdle();
            headless.StepFrame();
        }
        EXPECT_TRUE(answer.has_value()) << "no answer three frames after the worker was done";
        // With no answer the expectation above has already failed. The default value, false for a
        // bool, lets the test run on where value() would throw.
        return answer.value_or(T{});
    }

    // Initialize has to come before Authenticate, which otherwise answers NotInitialized. A test
    // about that refusal, or one that must not wait for the answer, makes the calls itself instead
    // of using this helper.
    SignInStatus SignIn(LocalGamesService& service) {
        service.Initialize(sdk::games::ClientConfiguration::Default());
        service.Activate();
        std::optional<SignInStatus> status;
        service.Authenticate(true, [&](SignInStatus s) { status = s; });
        return Await(service, status);
    }
    // The result says that the report was accepted, not that it was a new best: 100 after a best
    // of 300 still gives true.
    bool Report(LocalGamesService& service, int64_t score) {
        std::optional<bool> recorded;
        service.ReportScore(score, Board, [&](bool r) { recorded = r; });
        return Await(service, recorded);
    }
    bool Rename(LocalGamesService& service, const std::string& name) {
        std::optional<bool> renamed;
        service.SetPlayerName(name, [&](bool r) { renamed = r; });
        return Await(service, renamed);
    }
    // The defaults are a request the local board can answer: ten top rows, public, of all time. A
    // test changes one argument to leave that ground.
    LeaderboardScoreData Load(LocalGamesService& service, int32_t rows = 10,
                              LeaderboardStart start = LeaderboardStart::TopScores,
                              LeaderboardCollection collection = LeaderboardCollection::Public,
                              LeaderboardTimeSpan span = LeaderboardTimeSpan::AllTime) {
        std::optional<LeaderboardScoreData> data;
        service.LoadScores(Board, start, rows, collection, span, [&](LeaderboardScoreData d) { data = d; });
        return Await(service, data);
    }
    std::vector<UserProfile> Profiles(LocalGamesService& service, std::vector<std::string> ids) {
        std::optional<std::vector<UserProfile>> profiles;
        service.LoadUsers(std::move(ids), [&](std::vector<UserProfile> p) { profiles = p; });
        return Await(service, profiles);
    }
    // A player of another device with this best score; returns its identifier.
    std::string OtherPlayer(const std::string& name, int64_t score) {
        // The other device's service lives only for this call. Its score is stored and its
        // connection gone before the caller opens the next service.
        const auto other = OpenDevice("device-" + name, name);
        EXPECT_EQ(SignIn(*other), SignInStatus::Success);
        EXPECT_TRUE(Report(*other, score));
        // Sign-in gives only a status, so the identifier is read from the player's own entry. That
        // is why the score is posted first.
        return Load(*other).playerScore.userId;
    }

    // One engine serves the services of a test, so a single stepped frame can deliver answers from
    // more than one of them. Declared first, it is destroyed after the folder and the log.
    engine::HeadlessEngine headless;
    TemporaryDirectory folder;
    FaultLines faults; // declared after the folder: the services of a test go before it
};

// [SECTION] players, scores, pages

TEST_F(LocalGamesServiceTest, ASecondOpenOfTheFileSignsInTheSamePlayerWithTheirBest) {
    std::string firstId;
    {
        // The block closes this service before the file is opened again, so the player and score
        // found below come from the file and not from memory.
        const auto service = OpenDevice("this-device", "Ada");
        EXPECT_FALSE(service->IsAuthenticated());
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        EXPECT_TRUE(service->IsAuthenticated());
        ASSERT_TRUE(Report(*service, 500));
        firstId = Load(*service).playerScore.userId;
        EXPECT_EQ(firstId.size(), 32u);
    }
    EXPECT_TRUE(std::filesystem::exists(File()));
    // The name setting only names a new player; the stored one stays.
    const auto again = OpenDevice("this-device", "Someone else");
    ASSERT_EQ(SignIn(*again), SignInStatus::Success);
    const LeaderboardScoreData data = Load(*again);
    // The same identifier and the 500 show that the player was found again. A new player would
    // have another identifier and no score, with rank -1.
    EXPECT_EQ(data.playerScore, (LeaderboardScore{firstId, 500, 1}));
    EXPECT_EQ(Profiles(*again, {firstId}), (std::vector<UserProfile>{{firstId, "Ada"}}));
    EXPECT_EQ(faults.Count(), 0u) << faults.Describe();
}

TEST_F(LocalGamesServiceTest, RanksShareTiesInCompetitionOrderAndAPageHoldsTenRows) {
    // Eleven others: two pairs of ties, the own player outside the top ten.
    const std::vector<std::pair<std::string, int64_t>> others{{"A", 900}, {"B", 800}, {"C", 800}, {"D", 700},
                                                              {"E", 600}, {"F", 600}, {"G", 500}, {"H", 400},
                                                              {"I", 300}, {"J", 200}, {"K", 150}};
    std::vector<std::string> ids;
    for (const auto& [name, score] : others) {
        // The identifiers line up with the list by index. B posts its 800 before C, and E its 600
        // before F, which is the order the page must keep within a tie, so reordering the list
        // changes what the row checks expect.
        ids.push_back(OtherPlayer(name, score));
    }
    const auto service = OpenDevice("this-device", "Me");
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    ASSERT_TRUE(Report(*service, 100));

    const LeaderboardScoreData data = Load(*service);
    ASSERT_TRUE(data.valid);
    EXPECT_EQ(data.leaderboardId, Board);
    // A rank is one more than the number of higher scores. B and C at 800 have one above them, so
    // both are 2; D at 700 has three above, so it is 4 and no one is 3; G at 500 has six above, so
    // it is 7. K at 150 is the eleventh row and falls off the page.
    const std::vector<int32_t> expectedRanks{1, 2, 2, 4, 5, 5, 7, 8, 9, 10};
    ASSERT_EQ(data.scores.size(), 10u);
    for (std::size_t i = 0; i < data.scores.size(); ++i) {
        EXPECT_EQ(data.scores[i], (LeaderboardScore{ids[i], others[i].second, expectedRanks[i]}))
            << "row " << i;
    }
    EXPECT_EQ(data.playerScore.value, 100);
    EXPECT_EQ(data.playerScore.rank, 12) << "own entry counts everyone above it, page or not";

    // A tie with the eleventh player shares its rank; fewer rows asked, fewer given.
    ASSERT_TRUE(Report(*service, 150));
    // At 150 the player ties with K, and ten scores are higher, so the rank is 11 where 100 gave
    // 12.
    EXPECT_EQ(Load(*service).playerScore.rank, 11);
    EXPECT_EQ(Load(*service, 3).scores.size(), 3u);
}

TEST_F(LocalGamesServiceTest, EqualScoresListTheOneReachedFirstFirst) {
    const std::string early = OtherPlayer("Early", 300);
    const std::string late = OtherPlayer("Late", 300);
    const auto service = OpenDevice("this-device", "Me");
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    const LeaderboardScoreData data = Load(*service);
    ASSERT_EQ(data.scores.size(), 2u);
    EXPECT_EQ(data.scores[0], (LeaderboardScore{early, 300, 1}));
    EXPECT_EQ(data.scores[1], (LeaderboardScore{late, 300, 1}));
    // This player is signed in but never posted. The page itself is still good, and rank -1 with
    // value 0 is how the own entry says that there is no score.
    EXPECT_EQ(data.playerScore.rank, -1) << "no entry yet";
    EXPECT_EQ(data.playerScore.value, 0);
}

TEST_F(LocalGamesServiceTest, AReportKeepsThePlayersBest) {
    const auto service = Open();
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    // Each pair is the score reported and the best expected after it. A lower 100 and an equal 300
    // leave the 300, 450 replaces it, and the closing 0 shows that zero is an ordinary low score
    // and not a reset.
    for (const auto& [reported, kept] :
         std::vector<std::pair<int64_t, int64_t>>{{300, 300}, {100, 300}, {300, 300}, {450, 450}, {0, 450}}) {
        EXPECT_TRUE(Report(*service, reported));
        EXPECT_EQ(Load(*service).playerScore.value, kept) << "after reporting " << reported;
    }
    // Five reports were accepted, yet they share one row: a new best replaces the old one.
    EXPECT_EQ(Load(*service).scores.size(), 1u) << "one row per player";
}

// The records table, read as another program would: (finished, record) in the order stored.
std::vector<std::pair<std::string, std::string>> StoredRecords(const std::filesystem::path& file) {
    engine::SqliteDatabase database(file, "games database", 0);
    // The order by id is what lets a caller compare by position; without it SQLite promises no
    // order of rows.
    engine::SqliteStatement rows = database.Prepare("SELECT finished, record FROM records ORDER BY id");
    std::vector<std::pair<std::string, std::string>> stored;
    while (rows.Step() == engine::SqliteStep::Row) {
        stored.emplace_back(rows.ColumnText(0), rows.ColumnText(1));
    }
    return stored;
}

TEST_F(LocalGamesServiceTest, EachFinishedGamesRecordIsARowWithItsTime) {
    {
        const auto service = Open();
        std::optional<bool> signedOut;
        // Refusing the record is an answer like the others: it comes as false in a later frame.
        // The row count below shows that this record was not kept for after the sign-in either.
        service->StoreGameRecord("{}", [&](bool stored) { signedOut = stored; });
        EXPECT_FALSE(Await(*service, signedOut)) << "signed out, nothing is stored";
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        for (const char* record : {"{\"finalScore\": 675}", "{\"finalScore\": 1990}"}) {
            std::optional<bool> stored;
            service->StoreGameRecord(record, [&](bool s) { stored = s; });
            EXPECT_TRUE(Await(*service, stored)) << record;
        }
    }
    // Read once the service is closed, so the rows are what a later run would find.
    const auto stored = StoredRecords(File());
    ASSERT_EQ(stored.size(), 2u);
    // The text comes back character for character, the space after the colon included. A service
    // that parsed and rewrote the record could fail here.
    EXPECT_EQ(stored[0].second, "{\"finalScore\": 675}");
    EXPECT_EQ(stored[1].second, "{\"finalScore\": 1990}");
    for (const auto& [finished, record] : stored) {
        EXPECT_EQ(finished.size(), 20u) << finished; // 2027-01-03T12:08:45Z
        EXPECT_EQ(finished.back(), 'Z') << finished;
        // The date takes positions 0 to 9, so the T stands at 10. With eight characters of time
        // and the Z that makes the twenty checked above.
        EXPECT_EQ(finished[10], 'T') << finished;
    }
    EXPECT_TRUE(faults.Lines().empty());
}

// A file from before the records: its players and scores as they were, and a records table more.
TEST_F(LocalGamesServiceTest, AFileWithoutTheRecordsTableOpensAndGainsIt) {
    {
        // This connection closes at the end of the block, before the service opens the file.
        engine::SqliteDatabase older(File(), "games database", 0);
        // The columns of these three tables have to match what the service expects, because it
        // refuses a table of the game's name with other columns. A mistake here would test that
        // refusal instead of the upgrade.
        older.Execute("CREATE TABLE players(id TEXT PRIMARY KEY, name TEXT NOT NULL)");
        older.Execute(
            "CREATE TABLE devices(device TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id))");
        older.Execute("CREATE TABLE scores(leaderboard TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES "
                      "players(id), score INTEGER NOT NULL, reached INTEGER NOT NULL, "
                      "PRIMARY KEY(leaderboard, player_id))");
        older.Execute("CREATE INDEX scores_by_value ON scores(leaderboard, score DESC, reached)");
        older.Execute("INSERT INTO players VALUES('old', 'Old Player')");
        // No device is tied to this player, so the service signs in someone new. The single row on
        // the board is therefore the old 900, read from the old table, and the new player adds
        // none.
        older.Execute("INSERT INTO scores VALUES('high-score', 'old', 900, 1)");
    }
    {
        const auto service = Open();
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        ASSERT_EQ(Load(*service).scores.size(), 1u);
        EXPECT_EQ(Load(*service).scores[0].value, 900);
        std::optional<bool> stored;
        service->StoreGameRecord("{}", [&](bool s) { stored = s; });
        EXPECT_TRUE(Await(*service, stored));
    }
    EXPECT_EQ(StoredRecords(File()).size(), 1u);
    EXPECT_TRUE(faults.Lines().empty());
    // The online service's tables come with it, empty, so either service opens the file.
    engine::SqliteDatabase database(File(), "games database", 0);
    // The filter leaves out the index on scores, which sqlite_master lists with the type index.
    engine::SqliteStatement tables =
        database.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    std::vector<std::string> names;
    while (tables.Step() == engine::SqliteStep::Row) {
        names.push_back(tables.ColumnText(0));
    }
    // The full list, in the alphabetical order of the query. A table added to the games file has
    // to be added here as well.
    EXPECT_EQ(names, (std::vector<std::string>{"devices", "outbox", "pages", "players", "records", "runs",
                                               "scores"}));
}

TEST_F(LocalGamesServiceTest, ProfilesComeInTheOrderAskedWithoutUnknownPlayers) {
    const std::string a = OtherPlayer("A", 10);
    const std::string b = OtherPlayer("B", 20);
    const auto service = Open();
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    // Asked for in the reverse of the order they were made, with an unknown identifier between.
    // The unknown one is left out without an empty profile in its place.
    EXPECT_EQ(Profiles(*service, {b, "nobody", a}), (std::vector<UserProfile>{{b, "B"}, {a, "A"}}));
}

TEST_F(LocalGamesServiceTest, OfflineSignInFailsAndEveryCallAnswersAsSignedOut) {
    // Another player is stored first, so there is a score and a profile to find. The empty answers
    // below then come from being signed out, not from an empty file.
    const std::string other = OtherPlayer("A", 10);
    const auto service = Open({.offline = true, .device = "this-device", .displayName = std::nullopt});
    EXPECT_EQ(SignIn(*service), SignInStatus::Offline);
    EXPECT_FALSE(service->IsAuthenticated());
    EXPECT_FALSE(Report(*service, 99));
    EXPECT_FALSE(Rename(*service, "Ada"));
    const LeaderboardScoreData data = Load(*service);
    EXPECT_FALSE(data.valid);
    EXPECT_TRUE(data.scores.empty());
    EXPECT_TRUE(Profiles(*service, {other}).empty());
}

TEST_F(LocalGamesServiceTest, PagesALocalBoardCannotGiveAreNotValid) {
    const auto service = Open();
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    ASSERT_TRUE(Report(*service, 10));
    // The plain request is checked first, on the same service and score. Each refusal after it
    // then comes down to the one argument that was changed.
    EXPECT_TRUE(Load(*service).valid);
    EXPECT_FALSE(Load(*service, 10, LeaderboardStart::PlayerCentered).valid);
    EXPECT_FALSE(Load(*service, 10, LeaderboardStart::TopScores, LeaderboardCollection::Social).valid);
    EXPECT_FALSE(Load(*service, 10, LeaderboardStart::TopScores, LeaderboardCollection::Public,
                      LeaderboardTimeSpan::Weekly)
                     .valid);
    // Zero rows and one more than the maximum are the values just outside the accepted range. Both
    // are refused outright; the larger request is not cut down to the maximum.
    EXPECT_FALSE(Load(*service, 0).valid);
    EXPECT_FALSE(Load(*service, LocalGamesService::MaximumRowCount + 1).valid);
}

TEST_F(LocalGamesServiceTest, SignInBeforeInitialiseIsRefused) {
    const auto service = Open();
    std::optional<SignInStatus> status;
    // Called directly because SignIn would initialise the service first. The refusal still has to
    // arrive in a later frame, as Await checks.
    service->Authenticate(true, [&](SignInStatus s) { status = s; });
    EXPECT_EQ(Await(*service, status), SignInStatus::NotInitialized);
    EXPECT_FALSE(service->IsAuthenticated());
}

TEST_F(LocalGamesServiceTest, AnAnswerWhoseServiceIsGoneIsDropped) {
    bool answered = false;
    {
        const auto service = Open();
        service->Initialize({});
        service->Authenticate(true, [&](SignInStatus) { answered = true; });
    }
    // The service went away before any frame was stepped, so its answer could not be delivered
    // earlier. These frames run whatever is left in the main thread queue and would call the
    // callback if it had not been dropped.
    headless.StepFrames(2);
    EXPECT_FALSE(answered);
}

// [SECTION] names

TEST_F(LocalGamesServiceTest, ANewPlayersNameComesFromTheSettingOrIsPlayer) {
    struct Case {
        // Unset and empty are separate cases with the same result: an empty name is not stored as
        // it is, but replaced by Player.
        std::optional<std::string> setting;
        std::string expected;
    };
    // Never the login name of the user running the game: it is no name the player chose.
    const std::vector<Case> cases{{"Ada", "Ada"}, {"", "Player"}, {std::nullopt, "Player"}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Each case has a device of its own. On a shared device the second case would sign in the
        // player stored by the first, who keeps the name Ada whatever the setting says.
        const auto service = Open(
            {.offline = false, .device = "device-" + std::to_string(i), .displayName = cases[i].setting});
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        ASSERT_TRUE(Report(*service, 10));
        const std::string id = Load(*service).playerScore.userId;
        EXPECT_EQ(Profiles(*service, {id}), (std::vector<UserProfile>{{id, cases[i].expected}}))
            << "case " << i;
    }
}

TEST_F(LocalGamesServiceTest, ARenameReachesThePlayersRowOnEveryDevice) {
    const auto service = OpenDevice("this-device", "Player");
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    ASSERT_TRUE(Report(*service, 700));
    const std::string id = Load(*service).playerScore.userId;
    ASSERT_TRUE(Rename(*service, "Ada"));

    // The first service is still open here, so the new name has to be in the file already, not
    // written only when that service closes.
    const auto other = OpenDevice("other-device", "Bo");
    ASSERT_EQ(SignIn(*other), SignInStatus::Success);
    EXPECT_EQ(Profiles(*other, {id}), (std::vector<UserProfile>{{id, "Ada"}}));
    // Bo has no score, so the board holds one row. The 700 and the identifier are unchanged, as
    // the name belongs to the player and not to the score.
    EXPECT_EQ(Load(*other).scores, (std::vector<LeaderboardScore>{{id, 700, 1}})) << "the same row, renamed";
}

// [SECTION] a file that cannot be used

// Makes a database file with plain SQLite, in the rollback journal mode other programs use.
void MakeDatabase(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* connection = nullptr;
    sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // ASSERT_EQ needs a function that returns void. A failure leaves only this function, and the
    // calling test goes on.
    ASSERT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    sqlite3_close(connection);
}

// The game's own tables as an earlier run left them, with many players.
std::string GameTablesWithPlayers(int players) {
    // One transaction around the whole text means one commit. Outside it SQLite would commit every
    // INSERT by itself, 800 of them for 400 players.
    std::string sql = "BEGIN; CREATE TABLE players(id TEXT PRIMARY KEY, name TEXT NOT NULL);"
                      "CREATE TABLE devices(device TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES "
                      "players(id));"
                      "CREATE TABLE scores(leaderboard TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES "
                      "players(id), score INTEGER NOT NULL, reached INTEGER NOT NULL, "
                      "PRIMARY KEY(leaderboard, player_id));"
                      "CREATE INDEX scores_by_value ON scores(leaderboard, score DESC, reached);";
    for (int i = 0; i < players; ++i) {
        // The quotes are part of the text, so it can be put into both statements as it stands.
        // Player 3, for example, gets the score 21, reached at 3.
        const std::string id = "'player-" + std::to_string(i) + "'";
        sql += "INSERT INTO players VALUES(" + id + ", 'Player number " + std::to_string(i) + "');";
        sql += "INSERT INTO scores VALUES('high-score', " + id + ", " + std::to_string(i * 7) + ", " +
               std::to_string(i) + ");";
    }
    // The transaction is closed here, so a caller may append statements of its own after this
    // text.
    return sql + "COMMIT;";
}

// A damaged, foreign or misplaced file: one line naming the file and why, no sign-in, and the
// file left byte for byte as it was. The game plays on signed out.
TEST_F(LocalGamesServiceTest, AFileThatCannotBeUsedIsOneLineAndIsLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& file)> make;
        // A part of the message that has to appear somewhere in the reported line. The file's name
        // in front of it is checked separately.
        const char* said;
    };
    const Case cases[] = {
        {"text that is no database",
         [](const auto& file) {
             std::ofstream(file) << "these are not the bytes of a database, and they must stay";
         },
         "not a SQLite database"},
        {"the game's file cut short",
         [](const auto& file) {
             MakeDatabase(file, GameTablesWithPlayers(400));
             // Integer arithmetic keeps four fifths of the file: 100000 bytes become 80000. The
             // header at the start survives, so the file still looks like a database, while pages
             // it counts on are gone. The 400 players make it large enough for that.
             std::filesystem::resize_file(file, std::filesystem::file_size(file) * 8 / 10);
         },
         "games database"},
        {"another program's database",
         [](const auto& file) {
             MakeDatabase(file, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('mine');");
         },
         "holds the table notes, which is not the game's"},
        {"the game's tables and another program's trigger",
         [](const auto& file) {
             // The game's tables are correct here. What was added to them is enough for a refusal,
             // since the trigger would run on every score the service inserted.
             MakeDatabase(file, GameTablesWithPlayers(3) +
                                    "CREATE TABLE log(what TEXT); CREATE TRIGGER spy AFTER "
                                    "INSERT ON scores BEGIN INSERT INTO log VALUES(1); END;");
         },
         "which is not the game's"},
        {"a table of the game's name with other columns",
         [](const auto& file) {
             // The table's name alone would pass, so this case needs the service to compare
             // columns as well.
             MakeDatabase(file, "CREATE TABLE players(id TEXT, login TEXT, name TEXT);");
         },
         "holds a table players with other columns than the game's"},
        {"a folder in the file's place",
         [](const auto& file) {
             // A folder has no bytes of its own to compare, so a file inside it stands witness
             // that nothing was removed or replaced.
             std::filesystem::create_directories(file);
             std::ofstream(file / "kept.txt") << "the player's own file";
         },
         "is a folder, not the games database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name of the file is the same in each case, so each needs a fresh folder.
        const TemporaryDirectory directory;
        const std::filesystem::path file = directory.Path() / LocalGamesService::FileName;
        c.make(file);
        const std::string before =
            std::filesystem::is_directory(file) ? ReadFile(file / "kept.txt") : ReadFile(file);
        // A log for each case, so that one line can be asserted for each. It is declared outside
        // the block because the service must be gone before the log its reporter writes to.
        FaultLines lines;
        {
            const auto service = OpenIn(directory.Path(), {.offline = false,
                                                           .device = "this-device",
                                                           .displayName = std::nullopt,
                                                           .reportFault = lines.Reporter()});
            EXPECT_EQ(SignIn(*service), SignInStatus::InternalError);
            // The post and the load after the failed sign-in must fail quietly. The count below
            // would show a second line if either reported the bad file again.
            EXPECT_FALSE(Report(*service, 100));
            EXPECT_FALSE(Load(*service).valid);
            EXPECT_EQ(service->GetError(), lines.Lines().empty() ? "" : lines.Lines().front());
        }
        // Counted after the service has closed, so a line said while closing would be caught too.
        // As an ASSERT it also guards the front() that follows.
        ASSERT_EQ(lines.Count(), 1u) << lines.Describe();
        const std::string line = lines.Lines().front();
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the line begins with the quoted path.
        EXPECT_EQ(line.rfind(engine::Quoted(file.string()) + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_TRUE(lines.AllFromOtherThreads());
        EXPECT_EQ(std::filesystem::is_directory(file) ? ReadFile(file / "kept.txt") : ReadFile(file), before);
        // SQLite creates this file beside a database in write-ahead mode, so finding it would mean
        // that the refused file had been switched or written to. The name is spelled out and has
        // to follow FileName.
        EXPECT_FALSE(std::filesystem::exists(directory.Path() / "games.sqlite3-wal"));
    }
}

TEST_F(LocalGamesServiceTest, AFileThatIsNoDatabaseFailsSignInAndIsLeftAsItIs) {
    const std::string junk = "these are not the bytes of a database, and they must stay";
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the service opens it.
    std::ofstream(File()) << junk;
    const auto service = Open();
    EXPECT_EQ(SignIn(*service), SignInStatus::InternalError);
    // The reason can still be asked for after the sign-in has answered, though the status itself
    // says only InternalError.
    EXPECT_NE(service->GetError().find("not a SQLite database"), std::string::npos) << service->GetError();
    EXPECT_FALSE(Load(*service).valid);
    EXPECT_EQ(ReadFile(File()), junk);
}

// Permissions do not stop the superuser, so when the tests run as root the service is made in a
// child that has given up its privileges.
TEST_F(LocalGamesServiceTest, AReadOnlyFileOrFolderIsRefusedWithOneLineNotLosingEveryPostSilently) {
    struct Case {
        const char* name;
        bool protectFolder;
        const char* said;
    };
    for (const Case& c : {Case{"read-only file", false, "the games database is read-only"},
                          Case{"read-only data folder", true, "cannot write to the data directory"}}) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory directory;
        // A folder below the temporary one, so its own permissions can be taken away while the
        // parent stays passable. The service makes it on its first run.
        const std::filesystem::path data = directory.Path() / "data";
        const std::filesystem::path file = data / LocalGamesService::FileName;
        {
            const auto service =
                OpenIn(data, {.offline = false, .device = "this-device", .displayName = "Ada"});
            ASSERT_EQ(SignIn(*service), SignInStatus::Success);
            ASSERT_TRUE(Report(*service, 300));
        }
        // The child may run as another user, who needs to pass through this folder to reach the
        // data.
        std::filesystem::permissions(directory.Path(), std::filesystem::perms(0755));
        std::filesystem::permissions(file, std::filesystem::perms(0444));
        // The file is read-only in both cases, and only the folder's mode differs. With 0777 the
        // file alone stands in the way; with 0555 the folder does too, and the line is then
        // expected to name the folder and not the file.
        std::filesystem::permissions(data, std::filesystem::perms(c.protectFolder ? 0555 : 0777));
        const std::string before = ReadFile(file);

        // No service of this test is alive at this point. Only the forking thread exists in the
        // child, so a service made earlier would have lost its worker there; the child makes its
        // own.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // A failed expectation in the child would be lost with the process, so the result travels
        // as an exit code. _exit ends the child without running the destructors of objects copied
        // from the parent, such as the temporary folder, and without returning to the test runner.
        if (child == 0) {
            constexpr uid_t Nobody = 65534;
            // The group goes first, because after setuid the process no longer has the right to
            // change it. When the tests do not run as root, nothing is dropped.
            if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
                ::_exit(10);
            }
            FaultLines lines;
            std::optional<SignInStatus> status;
            std::optional<bool> recorded;
            {
                LocalGamesService service(data, headless.GetEngine().GetMainThreadQueue(),
                                          {.offline = false,
                                           .device = "this-device",
                                           .displayName = "Ada",
                                           .reportFault = lines.Reporter()});
                service.Initialize({});
                service.Authenticate(true, [&](SignInStatus s) { status = s; });
                // The wait and the frame are written out here, since the fixture's helpers report
                // through expectations that the parent would not see.
                service.WaitForIdle();
                headless.StepFrame();
                service.ReportScore(900, Board, [&](bool r) { recorded = r; });
                service.WaitForIdle();
                headless.StepFrame();
            }
            // Read after the block, so lines said while closing count as well. In the check below,
            // an optional that was never filled also differs from false, so a missing answer ends
            // in 11 too.
            const std::vector<std::string> said = lines.Lines();
            // 11: signed in or posted, 12: not one line, 13: the line does not say why.
            if (status != SignInStatus::InternalError || recorded != false) {
                ::_exit(11);
            }
            if (said.size() != 1) {
                ::_exit(12);
            }
            const std::string named = engine::Quoted((c.protectFolder ? data : file).string());
            ::_exit(said[0].find(named) == 0 && said[0].find(c.said) != std::string::npos ? 0 : 13);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit code means something only after a normal exit. A child killed by a signal fails
        // here and is not mistaken for one of the codes.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "10: could not drop privileges, 11: signed in or posted, 12: not "
               "one line, 13: the line does not name the place and the reason";
        // The 900 the child tried to post must have left no trace. The parent can still read the
        // file, as 0444 takes away only writing.
        EXPECT_EQ(ReadFile(file), before);
    }
}

// [SECTION] another program's lock, and closing

// While another program holds the write lock, no call and no frame waits for it (the busy
// timeout is 2 s): the work waits on the worker, and goes through once the lock is let go.
TEST_F(LocalGamesServiceTest, NoCallOrFrameWaitsForAnotherProgramsLock) {
    // A frame well under the busy timeout, even under a sanitizer on a busy machine.
    constexpr double FrameBudgetMilliseconds = 200.0;
    // The frame budget proves something only while it is far below the timeout: 200 against 2000.
    // With a much shorter default, a call that did wait for the lock could pass unnoticed.
    ASSERT_EQ(LocalGamesServiceSettings::DefaultBusyTimeoutMilliseconds, 2000);
    struct Case {
        const char* name;
        // Asks the service for something that writes; the answer, once in, says whether it worked.
        std::function<void(LocalGamesService&, std::optional<bool>&)> ask;
    };
    const Case cases[] = {
        {"the first sign-in",
         [](LocalGamesService& service, std::optional<bool>& done) {
             // The case initialises the service itself, because the SignIn helper would wait for
             // the answer while the lock is held.
             service.Initialize({});
             service.Authenticate(true, [&done](SignInStatus s) { done = s == SignInStatus::Success; });
         }},
        {"a new best",
         [](LocalGamesService& service, std::optional<bool>& done) {
             service.ReportScore(900, Board, [&done](bool r) { done = r; });
         }},
        {"a rename",
         [](LocalGamesService& service, std::optional<bool>& done) {
             service.SetPlayerName("Ada", [&done](bool r) { done = r; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory directory;
        const std::filesystem::path file = directory.Path() / LocalGamesService::FileName;
        std::unique_ptr<LocalGamesService> service;
        // The other cases need a signed-in player before the lock is taken, so that only the post
        // or the rename has to wait. The comparison is by the case's name, which must stay the
        // same here and in the list.
        if (std::string(c.name) != "the first sign-in") {
            service = OpenIn(directory.Path());
            ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        } else {
            // The file of an earlier run, so the lock can be taken before the service starts.
            OpenIn(directory.Path())->WaitForIdle();
        }
        LockHolder other(file);
        std::optional<bool> done;
        const Clock::time_point start = Clock::now();
        // For the first sign-in the service is made after the clock has started, so opening the
        // file under the lock counts against the budget as well.
        if (!service) {
            service = OpenIn(directory.Path());
        }
        c.ask(*service, done);
        headless.StepFrame();
        EXPECT_LT(MillisecondsSince(start), FrameBudgetMilliseconds) << "the call and its frame";
        const Clock::time_point frame = Clock::now();
        headless.StepFrame();
        EXPECT_LT(MillisecondsSince(frame), FrameBudgetMilliseconds) << "the next frame";
        EXPECT_FALSE(done.has_value()) << "answered while the lock is held";

        // The calls and two frames are meant to take under 400 ms together, well within the 2000
        // ms the worker keeps trying, so the lock goes before the work gives up.
        other.Release();
        EXPECT_TRUE(Await(*service, done)) << "the work went through once the lock was let go";
    }
    // Waiting for a lock and then getting it is no fault, so the three cases leave the fixture's
    // log empty.
    EXPECT_EQ(faults.Count(), 0u) << faults.Describe();
}

TEST_F(LocalGamesServiceTest, ALockHeldPastTheTimeoutFailsThePostWithOneLine) {
    // Two posts run into the lock here, so a short timeout keeps the test quick.
    constexpr int BusyTimeoutMilliseconds = 300;
    const auto service = Open({.offline = false,
                               .device = "this-device",
                               .displayName = "Ada",
                               .busyTimeoutMilliseconds = BusyTimeoutMilliseconds});
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    {
        const LockHolder other(File());
        // Waiting for the worker inside Report lasts until the service gives up on the lock, so
        // the false is already there for the first frame.
        EXPECT_FALSE(Report(*service, 500));
        EXPECT_FALSE(Report(*service, 600)) << "a second best while the lock is still held";
    }
    ASSERT_EQ(faults.Count(), 1u) << "said once, not at every best: " << faults.Describe();
    const std::string line = faults.Lines().front();
    EXPECT_EQ(
        line.rfind(engine::Quoted(File().string()) + ": cannot record a score in the games database: ", 0),
        0u)
        << line;
    EXPECT_NE(line.find("locked by another program"), std::string::npos) << line;
    // The service keeps the same text it reported, path included, until something succeeds.
    EXPECT_EQ(service->GetError(), line);

    // The holder went with its block, so this post gets the lock on the same open service. The
    // success clears the error, and the log still holds the one earlier line.
    EXPECT_TRUE(Report(*service, 700));
    EXPECT_EQ(Load(*service).playerScore.value, 700);
    EXPECT_EQ(service->GetError(), "");
    EXPECT_EQ(faults.Count(), 1u) << faults.Describe();
}

// A full disk (a small filesystem of its own, which needs root: skipped otherwise) fails the
// post with one line; once there is room again the next post goes through.
TEST_F(LocalGamesServiceTest, AFullDiskFailsThePostWithOneLine) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small filesystem needs root";
    }
    const std::filesystem::path data = folder.Path() / "small";
    std::filesystem::create_directories(data);
    // The small filesystem can be filled within its 256k without touching the machine's own disk.
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    struct Unmount {
        std::filesystem::path path;
        // Declared before the block that holds the service, so it runs after the service has
        // closed, and also when an assertion leaves the test early. MNT_DETACH takes the mount out
        // of the tree even if something still has it open.
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } const unmount{data};
    {
        const auto service = OpenIn(data, {.offline = false, .device = "this-device", .displayName = "Ada"});
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        ASSERT_TRUE(Report(*service, 100));
        {
            std::ofstream filler(data / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            // The flush after each block sends the bytes to the filesystem, so a lack of room
            // shows at that block. The first write or flush that fails ends the loop, with the
            // disk full.
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        EXPECT_FALSE(Report(*service, 900));
        ASSERT_EQ(faults.Count(), 1u) << faults.Describe();
        EXPECT_NE(
            faults.Lines().front().find(engine::Quoted((data / LocalGamesService::FileName).string()) +
                                        ": cannot record a score in the games database: the disk is full"),
            std::string::npos)
            << faults.Describe();
        // Removing the filler gives the room back. The service is not reopened, so the next post
        // shows that it recovers by itself.
        std::filesystem::remove(data / "filler");
        EXPECT_TRUE(Report(*service, 900));
        EXPECT_EQ(Load(*service).playerScore.value, 900);
    }
    EXPECT_EQ(faults.Count(), 1u) << faults.Describe();
}

// Closing the game runs what was still asked: every post is stored whole, and the answers nobody
// waits for any more are dropped.
TEST_F(LocalGamesServiceTest, ClosingStoresThePostsStillQueuedAndDropsTheirAnswers) {
    bool answered = false;
    {
        const auto service = Open();
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        // The best is in the middle: a service that kept only the first post would end with 300,
        // and one that let the last win with 500. Only running the three in full gives 900.
        for (const int64_t score : {300, 900, 500}) {
            service->ReportScore(score, Board, [&answered](bool) { answered = true; });
        }
        // Queued last, so the new name is stored only if closing works through the whole queue.
        service->SetPlayerName("Ada", [&answered](bool) { answered = true; });
    }
    headless.StepFrames(2);
    EXPECT_FALSE(answered);
    const auto again = Open();
    ASSERT_EQ(SignIn(*again), SignInStatus::Success);
    const LeaderboardScoreData data = Load(*again);
    EXPECT_EQ(data.playerScore.value, 900);
    EXPECT_EQ(Profiles(*again, {data.playerScore.userId}),
              (std::vector<UserProfile>{{data.playerScore.userId, "Ada"}}));
}

// Behind another program's lock, closing is not held up (the busy timeout is 2 s): the post
// waiting for the lock gives up, those queued after it try once. None is stored half.
TEST_F(LocalGamesServiceTest, ClosingIsNotHeldUpByAnotherProgramsLock) {
    // A tenth of the busy timeout. Five posts each waiting out the full 2 s would take 10 s, and
    // even one such wait would go far over the budget.
    constexpr double ClosingBudgetMilliseconds = 200.0;
    constexpr int Posts = 5;
    double closing = 0.0;
    {
        auto service = Open();
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        // Declared after the service and never released by hand, so the lock is held throughout
        // the closing and goes at the end of the block.
        const LockHolder other(File());
        for (int post = 1; post <= Posts; ++post) {
            service->ReportScore(100 * post, Board, [](bool) {});
        }
        // Time for the first post to be under way, waiting for the lock, when the game closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Clock::time_point start = Clock::now();
        // The destructor is called by hand so that it can be timed. It returns once the worker is
        // done with the five posts, so the time covers giving up on them.
        service.reset();
        closing = MillisecondsSince(start);
    }
    EXPECT_LT(closing, ClosingBudgetMilliseconds) << "the posts waited for the lock";
    // Five posts failed for the same reason, and the reason is said once.
    ASSERT_EQ(faults.Count(), 1u) << faults.Describe();
    EXPECT_NE(faults.Lines().front().find("locked by another program"), std::string::npos)
        << faults.Describe();
    const auto again = Open();
    ASSERT_EQ(SignIn(*again), SignInStatus::Success);
    const LeaderboardScoreData data = Load(*again);
    EXPECT_TRUE(data.valid);
    // A page that is valid with rank -1 means the file is in order and holds no score for this
    // player, so not even the first post of 100 was stored.
    EXPECT_EQ(data.playerScore.rank, -1) << "no score got past the lock";
}

} // namespace
