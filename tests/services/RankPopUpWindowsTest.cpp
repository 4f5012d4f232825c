// The leaderboard pop-up of the scene data on a board that keeps this week's and today's boards
// (the tests' own table service): the tabs, each window's rows and own row, the offline line, and
// the tabs hidden where only the all-time board exists.
#include "services/RankPopUp.h"

#include "services/GoogleServicesController.h"

#include "content/scenes/InterfaceBuilder.h"
#include "framework/BaseScene.h"
#include "framework/ButtonFocus.h"
#include "persistence/PlayerPrefsManager.h"
#include "support/GameFixture.h"
#include "support/InterfaceFixture.h"
#include "support/TableGamesService.h"

#include "engine/input/InputField.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

using gametest::TableGamesService;
using sdk::games::LeaderboardScore;
using sdk::games::LeaderboardTimeSpan;

namespace {

// Runs the pop-up of the scene data against a table of leaderboard pages, one for each time
// window. A test fills service->pages and then calls Start, which signs in and lets the controller
// find out whether other windows exist, so a weekly page added later would miss that look.
// OpenAndLoad opens the pop-up; Tap or ShowWindow changes the window, and ShownRows, OwnRow and
// TextOf read what is on show. No worker has to be waited for here: stepping frames is enough for
// the answers to arrive.
class RankPopUpWindows : public InterfaceFixture {
protected:
    RankPopUpWindows() {
        // Static, so it would otherwise carry over from a test that ran earlier in the same
        // process.
        RankPopUp::HasLoadedLeaderboardOnce = false;
        service = std::make_shared<TableGamesService>(headless.GetEngine().GetMainThreadQueue());
        // Entries on a page carry a player's id, and the names shown in the rows come from these
        // profiles. The player's own "Me" is replaced on the screen by the saved name, "Ada".
        service->profiles = {{"ann", "Ann"}, {"bo", "Bo"}, {"cy", "Cy"}, {"me", "Me"}};
        // An entry is id, score and rank; the last argument is the player's own entry. Only the
        // all-time page is set here, and the test of a board without other windows relies on that.
        service->pages[LeaderboardTimeSpan::AllTime] = TableGamesService::Page(
            {{"ann", 9000, 1}, {"bo", 7000, 2}, {"me", 5000, 3}, {"cy", 100, 4}}, {"me", 5000, 3});
    }
    // Takes the service away from the controller, which lives on after the fixture and its engine.
    ~RankPopUpWindows() override { GoogleServicesController::SetGamesService(nullptr); }

    // Signed in (the first load and the look for other windows answered), and the scene data's
    // pop-up in a scene whose keys reach it.
    void Start() {
        PlayerPrefsManager::Instance().savedData().SetUserName("Ada");
        GoogleServicesController::SetGamesService(service);
        GoogleServicesController::Instance();
        headless.StepFrames(6);
        scene = engine::SceneObject::Create("Scene")->AddComponent<BaseScene>();
        scene->GetSceneObject()->AddComponent<ButtonFocus>();
        popUp = content::InterfaceBuilder::RankPopUpPanel(gametest::Content(), canvas);
        scene->SetPopup<RankPopUp>(*popUp->GetSceneObject());
        headless.StepFrame();
    }
    void OpenAndLoad() {
        ASSERT_TRUE(scene->OpenPopup<RankPopUp>(true));
        // Enough frames for the load to be asked for and answered. Tests that look at the state
        // while loading open the pop-up or change the window themselves and check before stepping.
        headless.StepFrames(6);
    }
    [[nodiscard]] engine::SceneObject* Part(const char* name) const {
        return popUp->GetSceneObject()->FindInChildren(name);
    }
    // A tap in the middle of the part, and time for the button's delayed action.
    void Tap(const char* name) {
        // The place comes from the laid-out frame and not from fixed numbers, since the layout
        // belongs to the scene data. The middle is found in canvas units and then turned into the
        // screen position that a tap needs.
        const engine::UIRect rect = engine::RectTransform::ResolveFrame(*Part(name))->CanvasRect();
        headless.Tap(canvas->GetComponent<engine::Canvas>()->CanvasToScreen(
            {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f}));
        headless.StepSeconds(0.25);
        headless.StepFrames(6);
    }
    [[nodiscard]] static std::vector<std::string> Texts(const engine::SceneObject& row) {
        std::vector<std::string> texts;
        // Child 0 is the medal; 1 to 3 are rank, name and score.
        for (std::size_t part = 1; part < 4; ++part) {
            texts.push_back(row.GetChild(part)->GetComponent<engine::Text>()->text);
        }
        return texts;
    }
    // The rows on show, each as rank, name and score.
    [[nodiscard]] std::vector<std::vector<std::string>> ShownRows() const {
        std::vector<std::vector<std::string>> rows;
        for (engine::SceneObject* row : Part(RankPopUp::InternetScorePanelsName)->GetChildren()) {
            if (row->ActiveSelf()) {
                rows.push_back(Texts(*row));
            }
        }
        return rows;
    }
    // A hidden row gives a single "(hidden)", which cannot equal a row of three texts, so a
    // comparison fails with a readable value and old texts on a hidden row are not taken for shown
    // ones.
    [[nodiscard]] std::vector<std::string> OwnRow() const {
        const engine::SceneObject* own = Part(RankPopUp::LocalScorePanelName);
        return own->ActiveSelf() ? Texts(*own) : std::vector<std::string>{"(hidden)"};
    }
    [[nodiscard]] std::string TextOf(const char* name) const {
        // Goes by the whole hierarchy: a text that is active itself but lies under a hidden parent
        // counts as hidden.
        const engine::SceneObject* part = Part(name);
        return part->ActiveInHierarchy() ? part->GetComponent<engine::Text>()->text : "(hidden)";
    }
    [[nodiscard]] bool LooksChosen(const char* tab) const {
        return Part(tab)->GetComponent<engine::UIImage>()->color == RankPopUp::ChosenTabColor;
    }

    std::shared_ptr<TableGamesService> service;
    BaseScene* scene = nullptr;
    RankPopUp* popUp = nullptr;
};

} // namespace

TEST_F(RankPopUpWindows, EachTabShowsItsWindowsRowsAndTheOwnRowAndTheAllTimeBoardComesFirst) {
    service->pages[LeaderboardTimeSpan::Weekly] =
        TableGamesService::Page({{"bo", 3000, 1}, {"me", 1200, 2}}, {"me", 1200, 2});
    // Not played today: no entry of the player's own.
    service->pages[LeaderboardTimeSpan::Daily] = TableGamesService::Page({{"cy", 100, 1}}, {"me", 0, -1});
    Start();
    // Settled during Start: the weekly page was there when the controller looked for it.
    EXPECT_TRUE(GoogleServicesController::Instance().OffersTimeWindows());
    OpenAndLoad();
    ASSERT_TRUE(Part(RankPopUp::WindowTabsName)->ActiveSelf());
    EXPECT_EQ(popUp->ShownWindow(), LeaderboardTimeSpan::AllTime);

    struct Case {
        const char* tab;
        LeaderboardTimeSpan window;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> own;
        std::string caption;
    };
    const std::vector<std::vector<std::string>> allTime{
        {"1", "Ann", "9000"}, {"2", "Bo", "7000"}, {"3", "Ada", "5000"}, {"4", "Cy", "100"}};
    const std::vector<Case> cases{
        {RankPopUp::AllTimeTabName, LeaderboardTimeSpan::AllTime, allTime, {"3", "Ada", "5000"}, "Your best"},
        {RankPopUp::WeeklyTabName,
         LeaderboardTimeSpan::Weekly,
         {{"1", "Bo", "3000"}, {"2", "Ada", "1200"}},
         {"2", "Ada", "1200"},
         "Your best this week"},
        {RankPopUp::DailyTabName,
         LeaderboardTimeSpan::Daily,
         {{"1", "Cy", "100"}},
         {"-", "Ada", "0"},
         "Your best today"},
        {RankPopUp::AllTimeTabName, LeaderboardTimeSpan::AllTime, allTime, {"3", "Ada", "5000"}, "Your best"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& each = cases[i];
        // The first case is checked without a tap, because the all-time board has to be on show as
        // soon as the pop-up opens.
        if (i > 0) {
            Tap(each.tab);
        }
        SCOPED_TRACE(each.caption);
        EXPECT_EQ(popUp->ShownWindow(), each.window);
        EXPECT_EQ(ShownRows(), each.rows);
        EXPECT_EQ(OwnRow(), each.own);
        EXPECT_EQ(TextOf(RankPopUp::OwnCaptionName), each.caption);
        EXPECT_FALSE(Part(RankPopUp::LoadingPanelName)->ActiveSelf());
        EXPECT_EQ(TextOf(RankPopUp::OfflineTextName), "(hidden)");
        for (const char* tab :
             {RankPopUp::AllTimeTabName, RankPopUp::WeeklyTabName, RankPopUp::DailyTabName}) {
            // Compares pointers, not letters. That works because both sides come from the same
            // constants of RankPopUp; a literal with the same text in the table would not be sure
            // to match.
            EXPECT_EQ(LooksChosen(tab), tab == each.tab) << tab;
        }
        // The stored rank stays the all-time board's.
        EXPECT_EQ(PlayerPrefsManager::Instance().savedData().Rank(), 3);
    }

    // Closed on another window, it opens on the all-time board again.
    Tap(RankPopUp::WeeklyTabName);
    popUp->Close();
    // Time for the pop-up to finish closing before the scene opens it again.
    headless.StepSeconds(1.0);
    ASSERT_TRUE(scene->OpenPopup<RankPopUp>(true));
    EXPECT_EQ(popUp->ShownWindow(), LeaderboardTimeSpan::AllTime);
    // No frame has run since the opening, so rows on show here could only be left over from the
    // weekly tab.
    EXPECT_TRUE(ShownRows().empty()) << "no week's rows under the all-time tab while it loads";
    headless.StepFrames(6);
    EXPECT_EQ(ShownRows(), allTime);
}

TEST_F(RankPopUpWindows, AnAnswerForAWindowLeftBeforeItCameIsNotShown) {
    service->pages[LeaderboardTimeSpan::Weekly] = TableGamesService::Page({{"bo", 3000, 1}}, {"me", 0, -1});
    service->pages[LeaderboardTimeSpan::Daily] = TableGamesService::Page({{"cy", 100, 1}}, {"me", 0, -1});
    Start();
    OpenAndLoad();
    // Both asked within one frame: the week's answer comes first, for a window already left.
    popUp->ShowWindow(LeaderboardTimeSpan::Weekly);
    popUp->ShowWindow(LeaderboardTimeSpan::Daily);
    // Both answers are still outstanding, and the panel covers the wait for the second window.
    EXPECT_TRUE(Part(RankPopUp::LoadingPanelName)->ActiveSelf());
    headless.StepFrames(6);
    // The two pages have different players, which tells them apart: Bo would come from the week's
    // answer, Cy from today's.
    EXPECT_EQ(ShownRows(), (std::vector<std::vector<std::string>>{{"1", "Cy", "100"}}));
}

TEST_F(RankPopUpWindows, TheKeysReachTheTabs) {
    service->pages[LeaderboardTimeSpan::Weekly] = TableGamesService::Page({{"bo", 3000, 1}}, {"me", 0, -1});
    Start();
    OpenAndLoad();
    headless.StepSeconds(0.5);
    auto* focus = scene->GetSceneObject()->GetComponent<ButtonFocus>();
    std::vector<std::string> reached;
    for (engine::SceneObject* target : focus->Reachable()) {
        reached.push_back(target->GetName());
    }
    // The list is also the order in which the keys find the buttons: the three tabs from left to
    // right, then rename, then close. The name field is not among them.
    EXPECT_EQ(reached, (std::vector<std::string>{RankPopUp::AllTimeTabName, RankPopUp::WeeklyTabName,
                                                 RankPopUp::DailyTabName, RankPopUp::RenameButtonName,
                                                 RankPopUp::CloseButtonName}));
    headless.TapKey(engine::Key::Tab); // the ring shows on the first tab
    headless.TapKey(engine::Key::Right);
    // Stops here if nothing has the focus, as the next line reads through the pointer.
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->GetSceneObject()->GetName(), RankPopUp::WeeklyTabName);
    // Enter presses the focused tab, which then needs the same delay and frames as a tap.
    headless.TapKey(engine::Key::Enter);
    headless.StepSeconds(0.25);
    headless.StepFrames(6);
    EXPECT_EQ(popUp->ShownWindow(), LeaderboardTimeSpan::Weekly);
    EXPECT_EQ(ShownRows(), (std::vector<std::vector<std::string>>{{"1", "Bo", "3000"}}));
}

TEST_F(RankPopUpWindows, OfflineTheLastPageFetchedShowsWithItsTimeAndARenameStillGoesToTheService) {
    // One hour ago, in seconds since the epoch, the unit that OfflineLineText takes.
    const int64_t fetchedAt = static_cast<int64_t>(std::time(nullptr)) - 3600;
    service->pages[LeaderboardTimeSpan::AllTime].offline = true;
    service->pages[LeaderboardTimeSpan::AllTime].fetchedAt = fetchedAt;
    service->pages[LeaderboardTimeSpan::Weekly] = TableGamesService::Page({{"bo", 3000, 1}}, {"me", 0, -1});
    Start();
    OpenAndLoad();
    // The expected line comes from the same function, so the test holds in any time zone and also
    // just after midnight, when an hour ago is another day. The wording is checked on its own in
    // the last test.
    EXPECT_EQ(TextOf(RankPopUp::OfflineTextName), RankPopUp::OfflineLineText(fetchedAt));
    EXPECT_EQ(ShownRows().size(), 4u) << "the rows of that page";
    // A fresh window: the line goes.
    Tap(RankPopUp::WeeklyTabName);
    EXPECT_EQ(TextOf(RankPopUp::OfflineTextName), "(hidden)");

    Part(RankPopUp::NameInputFieldName)->GetComponent<engine::InputField>()->SetText("Ida");
    popUp->Rename();
    headless.StepFrames(6);
    // back() on an empty vector is undefined, so the test stops here if no name reached the
    // service.
    ASSERT_FALSE(service->namesSet.empty());
    EXPECT_EQ(service->namesSet.back(), "Ida");
    EXPECT_EQ(service->loadsAsked.back(), LeaderboardTimeSpan::Weekly) << "the window on show, reloaded";
    // The weekly page has no entry of the player's own, hence the dash and 0, but the row already
    // carries the new name.
    EXPECT_EQ(OwnRow(), (std::vector<std::string>{"-", "Ida", "0"}));
}

// The fixture's constructor sets the all-time page alone, so the controller's look for a weekly
// board finds none and the tabs stay hidden.
TEST_F(RankPopUpWindows, OnlyAnAllTimeBoardShowsNoTabsAndIsNeverAskedForAnotherWindowAgain) {
    Start();
    EXPECT_FALSE(GoogleServicesController::Instance().OffersTimeWindows());
    OpenAndLoad();
    EXPECT_FALSE(Part(RankPopUp::WindowTabsName)->ActiveSelf());
    EXPECT_EQ(ShownRows().size(), 4u);
    EXPECT_EQ(TextOf(RankPopUp::OwnCaptionName), "Your best");
    // Sign-in's load, the one look for this week's board, the pop-up's load.
    EXPECT_EQ(service->loadsAsked,
              (std::vector<LeaderboardTimeSpan>{LeaderboardTimeSpan::AllTime, LeaderboardTimeSpan::Weekly,
                                                LeaderboardTimeSpan::AllTime}));
    // A tab the player cannot see changes nothing either.
    popUp->ShowWindow(LeaderboardTimeSpan::Daily);
    headless.StepFrames(6);
    // Still the four all-time rows: the request for today's window did not clear or replace them.
    EXPECT_EQ(ShownRows().size(), 4u);
}

TEST(RankPopUpOfflineLine, SaysOfflineAndWhenThePageWasFetched) {
    // Fills the fields by hand, without mktime, so no time zone comes into it. The day of the year
    // and the month with its day must therefore agree: tm_yday counts from 0, so 3 January is
    // yearDay 2, month 1, monthDay 3.
    const auto at = [](int year, int yearDay, int month, int monthDay, int hour, int minute) {
        std::tm time{};
        time.tm_year = year - 1900;
        time.tm_yday = yearDay;
        time.tm_mon = month - 1;
        time.tm_mday = monthDay;
        time.tm_hour = hour;
        time.tm_min = minute;
        return time;
    };
    // 3 January 2027, 16:40. A page fetched on that day shows the time alone; one from 2 January
    // shows day and month as well. 3 January 2026 has the same tm_yday, so the years must be
    // compared too.
    const std::tm now = at(2027, 2, 1, 3, 16, 40);
    struct Case {
        std::optional<std::tm> fetched;
        std::string line;
    };
    const std::vector<Case> cases{
        {at(2027, 2, 1, 3, 14, 5), "Offline - as of 14:05"},
        {at(2027, 2, 1, 3, 0, 0), "Offline - as of 00:00"},
        {at(2027, 1, 1, 2, 9, 7), "Offline - as of 2 Jan 09:07"},
        // The same day of another year is another day.
        {at(2026, 2, 1, 3, 23, 59), "Offline - as of 3 Jan 23:59"},
        {std::nullopt, "Offline"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(RankPopUp::OfflineLineText(each.fetched, now), each.line);
    }
    // Zero stands for an unknown time and is not formatted as the start of 1970.
    EXPECT_EQ(RankPopUp::OfflineLineText(0), "Offline") << "no time known";
}
