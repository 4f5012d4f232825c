// The local games service on a real SQLite file: players, best scores, ranks, pages and profiles.
#include "sdk/games/LocalGamesService.h"

#include "platform/headless/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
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

namespace {

constexpr const char* Board = "high-score";

class LocalGamesServiceTest : public testing::Test {
protected:
    std::unique_ptr<LocalGamesService> Open(LocalGamesServiceSettings settings = {}) {
        return std::make_unique<LocalGamesService>(folder.Path(), headless.GetEngine().GetMainThreadQueue(),
                                                   std::move(settings));
    }
    std::unique_ptr<LocalGamesService> OpenDevice(const std::string& device, const std::string& name) {
        return Open({.offline = false, .device = device, .displayName = name});
    }

    // Steps frames until the answer is in; asserts that it came in a later frame, not in the call.
    template <class T>
    T Await(std::optional<T>& answer) {
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        EXPECT_TRUE(headless.StepUntil([&] { return answer.has_value(); }, 3));
        return answer.value_or(T{});
    }

    SignInStatus SignIn(LocalGamesService& service) {
        service.Initialize(sdk::games::ClientConfiguration::Default());
        service.Activate();
        std::optional<SignInStatus> status;
        service.Authenticate(true, [&](SignInStatus s) { status = s; });
        return Await(status);
    }
    bool Report(LocalGamesService& service, int64_t score) {
        std::optional<bool> recorded;
        service.ReportScore(score, Board, [&](bool r) { recorded = r; });
        return Await(recorded);
    }
    LeaderboardScoreData Load(LocalGamesService& service, int32_t rows = 10,
                              LeaderboardStart start = LeaderboardStart::TopScores,
                              LeaderboardCollection collection = LeaderboardCollection::Public,
                              LeaderboardTimeSpan span = LeaderboardTimeSpan::AllTime) {
        std::optional<LeaderboardScoreData> data;
        service.LoadScores(Board, start, rows, collection, span, [&](LeaderboardScoreData d) { data = d; });
        return Await(data);
    }
    std::vector<UserProfile> Profiles(LocalGamesService& service, std::vector<std::string> ids) {
        std::optional<std::vector<UserProfile>> profiles;
        service.LoadUsers(std::move(ids), [&](std::vector<UserProfile> p) { profiles = p; });
        return Await(profiles);
    }
    // A player of another device with this best score; returns its identifier.
    std::string OtherPlayer(const std::string& name, int64_t score) {
        const auto other = OpenDevice("device-" + name, name);
        EXPECT_EQ(SignIn(*other), SignInStatus::Success);
        EXPECT_TRUE(Report(*other, score));
        return Load(*other).playerScore.userId;
    }

    engine::HeadlessEngine headless;
    TemporaryDirectory folder;
};

TEST_F(LocalGamesServiceTest, ASecondOpenOfTheFileSignsInTheSamePlayerWithTheirBest) {
    std::string firstId;
    {
        const auto service = OpenDevice("this-device", "Ada");
        EXPECT_FALSE(service->IsAuthenticated());
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        EXPECT_TRUE(service->IsAuthenticated());
        ASSERT_TRUE(Report(*service, 500));
        firstId = Load(*service).playerScore.userId;
        EXPECT_EQ(firstId.size(), 32u);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / LocalGamesService::FileName));
    // The name setting only names a new player; the stored one stays.
    const auto again = OpenDevice("this-device", "Someone else");
    ASSERT_EQ(SignIn(*again), SignInStatus::Success);
    const LeaderboardScoreData data = Load(*again);
    EXPECT_EQ(data.playerScore, (LeaderboardScore{firstId, 500, 1}));
    EXPECT_EQ(Profiles(*again, {firstId}), (std::vector<UserProfile>{{firstId, "Ada"}}));
}

TEST_F(LocalGamesServiceTest, RanksShareTiesInCompetitionOrderAndAPageHoldsTenRows) {
    // Eleven others: two pairs of ties, the own player outside the top ten.
    const std::vector<std::pair<std::string, int64_t>> others{{"A", 900}, {"B", 800}, {"C", 800}, {"D", 700},
                                                              {"E", 600}, {"F", 600}, {"G", 500}, {"H", 400},
                                                              {"I", 300}, {"J", 200}, {"K", 150}};
    std::vector<std::string> ids;
    for (const auto& [name, score] : others) {
        ids.push_back(OtherPlayer(name, score));
    }
    const auto service = OpenDevice("this-device", "Me");
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    ASSERT_TRUE(Report(*service, 100));

    const LeaderboardScoreData data = Load(*service);
    ASSERT_TRUE(data.valid);
    EXPECT_EQ(data.leaderboardId, Board);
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
    EXPECT_EQ(data.playerScore.rank, -1) << "no entry yet";
    EXPECT_EQ(data.playerScore.value, 0);
}

TEST_F(LocalGamesServiceTest, AReportKeepsThePlayersBest) {
    const auto service = Open();
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    for (const auto& [reported, kept] :
         std::vector<std::pair<int64_t, int64_t>>{{300, 300}, {100, 300}, {300, 300}, {450, 450}, {0, 450}}) {
        EXPECT_TRUE(Report(*service, reported));
        EXPECT_EQ(Load(*service).playerScore.value, kept) << "after reporting " << reported;
    }
    EXPECT_EQ(Load(*service).scores.size(), 1u) << "one row per player";
}

TEST_F(LocalGamesServiceTest, ANewPlayersNameComesFromTheSettingOrTheLoginName) {
    struct Case {
        std::optional<std::string> setting;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"Ada", "Ada"}, {"", "Player"}, {std::nullopt, LocalGamesService::LoginName()}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto service = Open(
            {.offline = false, .device = "device-" + std::to_string(i), .displayName = cases[i].setting});
        ASSERT_EQ(SignIn(*service), SignInStatus::Success);
        ASSERT_TRUE(Report(*service, 10));
        const std::string id = Load(*service).playerScore.userId;
        EXPECT_EQ(Profiles(*service, {id}), (std::vector<UserProfile>{{id, cases[i].expected}}))
            << "case " << i;
    }
    EXPECT_FALSE(LocalGamesService::LoginName().empty());
}

TEST_F(LocalGamesServiceTest, ProfilesComeInTheOrderAskedWithoutUnknownPlayers) {
    const std::string a = OtherPlayer("A", 10);
    const std::string b = OtherPlayer("B", 20);
    const auto service = Open();
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    EXPECT_EQ(Profiles(*service, {b, "nobody", a}), (std::vector<UserProfile>{{b, "B"}, {a, "A"}}));
}

TEST_F(LocalGamesServiceTest, OfflineSignInFailsAndEveryCallAnswersAsSignedOut) {
    const std::string other = OtherPlayer("A", 10);
    const auto service = Open({.offline = true, .device = "this-device", .displayName = std::nullopt});
    EXPECT_EQ(SignIn(*service), SignInStatus::Offline);
    EXPECT_FALSE(service->IsAuthenticated());
    EXPECT_FALSE(Report(*service, 99));
    const LeaderboardScoreData data = Load(*service);
    EXPECT_FALSE(data.valid);
    EXPECT_TRUE(data.scores.empty());
    EXPECT_TRUE(Profiles(*service, {other}).empty());
}

TEST_F(LocalGamesServiceTest, PagesALocalBoardCannotGiveAreNotValid) {
    const auto service = Open();
    ASSERT_EQ(SignIn(*service), SignInStatus::Success);
    ASSERT_TRUE(Report(*service, 10));
    EXPECT_TRUE(Load(*service).valid);
    EXPECT_FALSE(Load(*service, 10, LeaderboardStart::PlayerCentered).valid);
    EXPECT_FALSE(Load(*service, 10, LeaderboardStart::TopScores, LeaderboardCollection::Social).valid);
    EXPECT_FALSE(Load(*service, 10, LeaderboardStart::TopScores, LeaderboardCollection::Public,
                      LeaderboardTimeSpan::Weekly)
                     .valid);
    EXPECT_FALSE(Load(*service, 0).valid);
    EXPECT_FALSE(Load(*service, LocalGamesService::MaximumRowCount + 1).valid);
}

TEST_F(LocalGamesServiceTest, SignInBeforeInitialiseIsRefused) {
    const auto service = Open();
    std::optional<SignInStatus> status;
    service->Authenticate(true, [&](SignInStatus s) { status = s; });
    EXPECT_EQ(Await(status), SignInStatus::NotInitialized);
    EXPECT_FALSE(service->IsAuthenticated());
}

TEST_F(LocalGamesServiceTest, AFileThatIsNoDatabaseFailsSignInAndIsLeftAsItIs) {
    const std::filesystem::path file = folder.Path() / LocalGamesService::FileName;
    const std::string junk = "these are not the bytes of a database, and they must stay";
    std::ofstream(file) << junk;
    const auto service = Open();
    EXPECT_NE(service->GetError().find("not a SQLite database"), std::string::npos) << service->GetError();
    EXPECT_EQ(SignIn(*service), SignInStatus::InternalError);
    EXPECT_FALSE(Load(*service).valid);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST_F(LocalGamesServiceTest, AnAnswerWhoseServiceIsGoneIsDropped) {
    bool answered = false;
    {
        const auto service = Open();
        service->Initialize({});
        service->Authenticate(true, [&](SignInStatus) { answered = true; });
    }
    headless.StepFrames(2);
    EXPECT_FALSE(answered);
}

} // namespace
