// The games-service controller on the local games service (a real SQLite file in a temporary
// folder): sign-in once a run, the first load and the stored best, the loads' events.
#include "services/GoogleServicesController.h"

#include "sdk/games/FaultLines.h"
#include "sdk/games/GamesFileQuery.h"
#include "sdk/games/LocalGamesService.h"

#include "bus/EventManager.h"
#include "bus/EventRecorder.h"
#include "persistence/PlayerPrefsManager.h"

#include "engine/core/SceneManager.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using sdk::games::LeaderboardScore;
using sdk::games::LeaderboardScoreData;
using sdk::games::LocalGamesService;
using sdk::games::LocalGamesServiceSettings;
using sdk::games::SignInStatus;
using sdk::games::UserProfile;

namespace {

class GoogleServicesControllerTest : public testing::Test {
protected:
    // The service is held statically by the controller, so it is taken away before the engine and
    // the folder go.
    ~GoogleServicesControllerTest() override { GoogleServicesController::SetGamesService(nullptr); }

    // Every service opened here works on the same folder, so what one device posts the others can
    // load. The device name decides whose row is written, and faults from all of them are
    // collected in one place.
    std::shared_ptr<LocalGamesService> Open(const std::string& device, const std::string& name,
                                            bool offline = false) {
        return std::make_shared<LocalGamesService>(
            folder.Path(), headless.GetEngine().GetMainThreadQueue(),
            LocalGamesServiceSettings{
                .offline = offline, .device = device, .displayName = name, .reportFault = faults.Reporter()});
    }
    // A player of another device (or this device in an earlier run) with this best.
    void Played(const std::string& device, const std::string& name, int64_t best) {
        // A second service on the same files, used only to leave a score behind. It is separate
        // from the service under test and is released on return.
        const auto other = Open(device, name);
        other->Initialize({});
        other->Authenticate(true, [](SignInStatus) {});
        // The sign-in must be answered before a score is reported: the worker finishes first, then
        // a frame hands its answer to the main thread. The report below goes the same way.
        other->WaitForIdle();
        headless.StepFrame();
        other->ReportScore(best, GoogleServicesController::leaderboardHighScoreID, [](bool) {});
        other->WaitForIdle();
        headless.StepFrame();
    }
    // Frames, each after the service's worker has done what was asked before it, as a worker
    // on a quick disk would be.
    void Settle(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // Tests that never open a service can still step frames.
            if (service) {
                service->WaitForIdle();
            }
            headless.StepFrame();
        }
    }
    // The controller of this device starts with the saved best given.
    GoogleServicesController& StartController(int64_t savedBest, bool offline = false) {
        // The order matters: the saved best and the service must be in place before Instance,
        // because the controller signs in and makes its first load during the frames that follow.
        savedData().SetBestScore(savedBest);
        service = Open("this-device", "Me", offline);
        GoogleServicesController::SetGamesService(service);
        GoogleServicesController& controller = GoogleServicesController::Instance();
        Settle(4); // Start, the sign-in's answer, the scores, the profiles
        return controller;
    }
    [[nodiscard]] static SavedData& savedData() { return PlayerPrefsManager::Instance().savedData(); }
    // Reads the loads back from the recorded events, oldest first, so a test can check how many
    // there were as well as what each one carried.
    [[nodiscard]] std::vector<UserScoreManager> Loads() const {
        std::vector<UserScoreManager> loads;
        for (const RecordedEvent& event : recorder.Of(GameEventType::LoadLeaderboardSucceeded)) {
            loads.push_back(event.Argument<UserScoreManager>(0));
        }
        return loads;
    }

    // Members are destroyed in reverse order: the service goes first, while its folder, its fault
    // reporter and the engine's queue still exist.
    engine::HeadlessEngine headless;
    TemporaryDirectory folder;
    FaultLines faults;
    EventRecorder recorder;
    std::shared_ptr<LocalGamesService> service;
};

TEST_F(GoogleServicesControllerTest, TheFirstLoadBringsAHigherBestFromTheServiceAndTheRank) {
    Played("other", "Ann", 1000);
    Played("this-device", "Me", 900); // an earlier run, or another device of this player
    savedData().SetUserName("Me");
    // The device has saved 300 but the service knows 900 for it, so the higher 900 is stored.
    // Ann's 1000 is above that, which gives rank 2.
    GoogleServicesController& controller = StartController(300);
    EXPECT_TRUE(controller.CanUseServices());
    EXPECT_EQ(service->GetNotificationPosition(), sdk::games::NotificationPosition::Bottom);
    // Asserted rather than expected, since the lines below index the first load.
    ASSERT_EQ(Loads().size(), 1u) << recorder.Describe();
    EXPECT_EQ(savedData().BestScore(), 900);
    EXPECT_EQ(savedData().Rank(), 2);
    const UserScoreManager load = Loads()[0];
    EXPECT_EQ(load.localUserScore.name, "Me");
    EXPECT_EQ(load.localUserScore.score, 900);
    ASSERT_EQ(load.internetUserScores.size(), 2u);
    EXPECT_EQ(load.internetUserScores[0].name, "Ann");
    EXPECT_EQ(load.internetUserScores[0].rank, 1);
    // The player's own row is also in the general list, and is recognised by its id rather than by
    // its name.
    EXPECT_EQ(load.internetUserScores[1].id, load.localUserScore.id);
}

TEST_F(GoogleServicesControllerTest, TheFirstLoadNeverLowersTheStoredBestAndPostsIt) {
    Played("this-device", "Me", 100);
    // Now the saved best is the higher one, 500 against 100. It must reach the service before the
    // scores are read, or the load would still show 100.
    StartController(500);
    ASSERT_EQ(Loads().size(), 1u);
    EXPECT_EQ(savedData().BestScore(), 500);
    EXPECT_EQ(Loads()[0].localUserScore.score, 500) << "the stored best was posted before the load";
    EXPECT_EQ(savedData().Rank(), 1);
}

TEST_F(GoogleServicesControllerTest, OnlyTheFirstLoadAfterSignInTouchesTheSavedData) {
    GoogleServicesController& controller = StartController(200);
    ASSERT_EQ(Loads().size(), 1u);
    // A lone player would be ranked 1, so a 7 that survives the second load shows that the load
    // left the saved data alone.
    savedData().SetRank(7);
    controller.LoadLeaderBoard();
    Settle(3);
    ASSERT_EQ(Loads().size(), 2u);
    EXPECT_EQ(savedData().Rank(), 7);
}

TEST_F(GoogleServicesControllerTest, SignInIsTriedOncePerRunAcrossScenes) {
    // Each scene brings a controller of its own, so every change of scene makes another one. The
    // first must outlive its scene and remain the instance, or the sign-in would run again.
    for (const char* scene : {"Home", "Game"}) {
        engine::SceneManager::RegisterScene(scene, [] {
            engine::SceneObject::Create("GoogleServicesController")->AddComponent<GoogleServicesController>();
        });
    }
    service = Open("this-device", "Me");
    GoogleServicesController::SetGamesService(service);
    engine::SceneManager::LoadSceneNow("Home");
    Settle(4);
    ASSERT_EQ(Loads().size(), 1u);
    // The handle shows whether the first controller was destroyed; the address alone could not
    // tell.
    const engine::Handle<GoogleServicesController> first(&GoogleServicesController::Instance());
    for (const char* scene : {"Game", "Home"}) {
        engine::SceneManager::LoadSceneNow(scene);
        Settle(4);
    }
    EXPECT_EQ(Loads().size(), 1u) << "no second sign-in, so no second load of its own";
    EXPECT_TRUE(first);
    EXPECT_EQ(&GoogleServicesController::Instance(), first.Get());
}

TEST_F(GoogleServicesControllerTest, SignedOutNothingLoadsByItselfAndALoadFails) {
    GoogleServicesController& controller = StartController(300, /*offline*/ true);
    EXPECT_FALSE(controller.CanUseServices());
    // A failed sign-in at the start stays silent: not even a failed load is announced until
    // someone asks for one.
    EXPECT_TRUE(recorder.GetEvents().empty()) << recorder.Describe();
    controller.LoadLeaderBoard();
    Settle(2);
    EXPECT_EQ(recorder.Count(GameEventType::LoadLeaderboardFailed), 1u);
    EXPECT_EQ(savedData().BestScore(), 300);
    // No load succeeded, so the rank still has its unset value of -1.
    EXPECT_EQ(savedData().Rank(), -1);
}

TEST_F(GoogleServicesControllerTest, WithoutAServiceTheLoadFailsAtOnce) {
    GoogleServicesController& controller = GoogleServicesController::Instance();
    headless.StepFrame();
    EXPECT_FALSE(controller.CanUseServices());
    // Posting without a service does nothing and raises no load event, so the single failure
    // counted below comes from LoadLeaderBoard. It is there without another frame.
    controller.PostToLeaderboard(10);
    controller.LoadLeaderBoard();
    EXPECT_EQ(recorder.Count(GameEventType::LoadLeaderboardFailed), 1u);
}

TEST_F(GoogleServicesControllerTest, PostingKeepsTheBestOnTheService) {
    GoogleServicesController& controller = StartController(0);
    // The lower score comes second: if the service simply kept the latest, the result would be 250
    // instead of 400.
    for (const int64_t score : {400, 250}) {
        controller.PostToLeaderboard(score);
        Settle(1);
    }
    std::optional<LeaderboardScoreData> data;
    // Asks the service directly, so the check does not depend on how the controller builds its
    // rows. The callback writes to a local variable, so it has to be delivered by the Settle
    // below, before the test returns.
    service->LoadScores(GoogleServicesController::leaderboardHighScoreID,
                        sdk::games::LeaderboardStart::TopScores, 10,
                        sdk::games::LeaderboardCollection::Public, sdk::games::LeaderboardTimeSpan::AllTime,
                        [&](LeaderboardScoreData d) { data = d; });
    Settle(1);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->playerScore.value, 400);
}

// The rows carry the name the player chose, cleaned where it came in, or "Player" for none;
// never the login name an earlier version put there. One run a case.
struct SavedNameCase {
    const char* name;
    std::string saved;
    // The name expected in the service's row, which differs from the saved one when no name was
    // chosen.
    std::string row;
    std::string savedAfter; // the saved name once cleaned
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const SavedNameCase& c, std::ostream* out) { *out << c.name; }

class SavedNameTest : public GoogleServicesControllerTest,
                      public testing::WithParamInterface<SavedNameCase> {};

TEST_P(SavedNameTest, TheRowsCarryTheSavedNameNeverTheLoginName) {
    const SavedNameCase& c = GetParam();
    Played("this-device", "root", 900); // an earlier version named the row after the login
    savedData().SetUserName(c.saved);
    // The saved best equals the score already on the service, so the row has to be renamed even
    // though there is no better score to post.
    StartController(900);
    // Read straight from the service's file, so the stored row itself is checked and not only what
    // the controller shows.
    EXPECT_EQ(NameOfDevicePlayer(folder.Path() / LocalGamesService::FileName, "this-device"), c.row);
    EXPECT_EQ(savedData().UserName(), c.savedAfter);
    ASSERT_EQ(Loads().size(), 1u);
    ASSERT_EQ(Loads()[0].internetUserScores.size(), 1u);
    EXPECT_EQ(Loads()[0].internetUserScores[0].name, c.row) << "the first load sees the new name";
    EXPECT_EQ(faults.Count(), 0u) << faults.Describe();
}

// In the long name the tab and line break are dropped and the outer spaces trimmed, which leaves
// "AdaLovelace ofSomewhere". The first twelve characters are "AdaLovelace" and a space, and that
// space is trimmed too, leaving eleven. When only control characters were saved, nothing remains,
// so the saved name goes back to the default and the row says "Player".
INSTANTIATE_TEST_SUITE_P(
    GoogleServicesController, SavedNameTest,
    testing::Values(SavedNameCase{"a chosen name", "Ada", "Ada", "Ada"},
                    SavedNameCase{"none chosen, the saved default", SavedData::Default().UserName(), "Player",
                                  SavedData::Default().UserName()},
                    SavedNameCase{"a line break, a tab and spaces, past the field's limit",
                                  "  Ada\tLovelace of\nSomewhere  ", "AdaLovelace", "AdaLovelace"},
                    SavedNameCase{"control characters only", "\n\t\x01", "Player",
                                  SavedData::Default().UserName()}));

// BuildUserScores is static and works from its arguments alone, so these tests need no engine or
// service.
TEST(GoogleServicesControllerBuild, RowsAreNamedFromTheirProfilesAndPlayerWithoutOne) {
    LeaderboardScoreData data;
    data.valid = true;
    data.scores = {{"a", 900, 1}, {"ghost", 800, 2}, {"me", 700, 3}};
    data.playerScore = {"me", 700, 3};
    // The profiles come in another order than the scores, so they must be matched by id. For "a",
    // listed twice, the first profile wins; "ghost" has none and becomes "Player".
    const std::vector<UserProfile> profiles{{"me", "Me"}, {"a", "Ann"}, {"a", "Second Ann"}};
    const UserScoreManager manager = GoogleServicesController::BuildUserScores(data, profiles);
    EXPECT_EQ(manager.localUserScore, (UserScore{"me", "Me", 700, 3}));
    EXPECT_EQ(
        manager.internetUserScores,
        (std::vector<UserScore>{{"a", "Ann", 900, 1}, {"ghost", "Player", 800, 2}, {"me", "Me", 700, 3}}));
}

// A name from the service comes in cleaned, whoever put it there: a line break would split the
// row, sixty characters would shrink it to a hairline.
TEST(GoogleServicesControllerBuild, NamesFromTheServiceAreCleanedWhereTheyComeIn) {
    struct Case {
        std::string given;
        std::string shown;
    };
    // Control characters are removed, not replaced by spaces, so the two halves of "Ann\nBo" join.
    // A name with nothing left becomes "Player". The last case gives thirteen characters in 39
    // bytes and keeps twelve in 36; a cut at twelve bytes would leave only four.
    const Case cases[] = {
        {"Ann\nBo", "AnnBo"},
        {std::string(60, 'W'), std::string(12, 'W')},
        {"\x01\x7f \t", "Player"},
        {"  Zo\xC3\xAB", "Zo\xC3\xAB"},
        // Twelve characters, not twelve bytes: each of these is three bytes.
        {"\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D"
         "\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D",
         "\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D"
         "\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D\xE5\x90\x8D\xE5\x89\x8D"},
    };
    for (const Case& c : cases) {
        LeaderboardScoreData data;
        data.valid = true;
        data.scores = {{"a", 900, 1}};
        // The same entry serves as the player's own and as a row of the list, so both ways a name
        // comes in are checked.
        data.playerScore = {"a", 900, 1};
        const UserScoreManager manager = GoogleServicesController::BuildUserScores(data, {{"a", c.given}});
        EXPECT_EQ(manager.internetUserScores.at(0).name, c.shown) << c.given;
        EXPECT_EQ(manager.localUserScore.name, c.shown) << c.given;
    }
}

TEST(UserScoreManager, GetDataDescribesTheOwnEntryThenEveryRow) {
    UserScoreManager manager;
    // An empty manager still describes its own entry, with blank texts and zeros, and adds no row
    // lines.
    EXPECT_EQ(manager.GetData(), "\n Local User: - Name:  - ID:  - Score: 0 - Rank: 0\n");
    manager.SetLocalUserScore({"me", "Me", 700, -1});
    // This score does not fit in 32 bits and the next one is negative; both must be printed
    // unchanged, with the rows in the order they were added.
    manager.AddInternetUserScore({"a", "Ann", 9000000000, 1});
    manager.AddInternetUserScore({"b", "Bo", -5, 2});
    EXPECT_EQ(manager.GetData(), "\n Local User: - Name: Me - ID: me - Score: 700 - Rank: -1\n"
                                 "Internet User: - Name: Ann - ID: a - Score: 9000000000 - Rank: 1\n"
                                 "Internet User: - Name: Bo - ID: b - Score: -5 - Rank: 2\n");
}

} // namespace
