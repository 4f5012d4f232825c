// The leaderboard pop-up opened through the scene framework, on the local games service.
#include "services/RankPopUp.h"

#include "services/GoogleServicesController.h"

#include "sdk/games/FaultLines.h"
#include "sdk/games/GamesFileQuery.h"
#include "sdk/games/LocalGamesService.h"

#include "bus/EventManager.h"
#include "bus/EventRecorder.h"
#include "framework/BaseScene.h"
#include "framework/NormalButton.h"
#include "persistence/PlayerPrefsManager.h"
#include "support/InterfaceFixture.h"

#include "engine/input/InputField.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "support/TemporaryDirectory.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

using sdk::games::LocalGamesService;
using sdk::games::LocalGamesServiceSettings;
using sdk::games::SignInStatus;

namespace {

// Puts several devices' players on one leaderboard kept in a temporary folder and reads back what
// the pop-up shows of it. Played enters another device's score and lets that service go; Start
// then writes this player's saved data, signs in on the same folder and builds the pop-up. After
// OpenPopUp, Settle gives the load the frames it needs, and Part, InternetRow, Texts and Medal
// read the result. Entries belong before Start, whose sign-in already makes a first load.
class RankPopUpTest : public InterfaceFixture {
protected:
    RankPopUpTest() {
        // The flag is static and outlives a test. Left true by an earlier one, it would make the
        // next test's first opening count as a later one.
        RankPopUp::HasLoadedLeaderboardOnce = false;
        for (std::size_t i = 0; i < medals.size(); ++i) {
            // The sprites are named medal1 to medal3, and medals[0] belongs to rank 1. The tests
            // compare sprite pointers, so the three need not look different.
            medals[i] = engine::Sprite::Create(std::make_shared<const engine::Image>(4, 4), 100.0f,
                                               "medal" + std::to_string(i + 1));
        }
    }
    // The controller outlives the fixture. This body runs before the members are destroyed, so the
    // controller gives up the service while the folder and the fault lines still exist.
    ~RankPopUpTest() override { GoogleServicesController::SetGamesService(nullptr); }

    // All services opened here share the folder and the main thread's queue, and differ in device
    // and display name. That is how the scores of several devices meet on one board.
    std::shared_ptr<LocalGamesService> Open(const std::string& device, const std::string& name,
                                            bool offline) {
        return std::make_shared<LocalGamesService>(
            folder.Path(), headless.GetEngine().GetMainThreadQueue(),
            LocalGamesServiceSettings{
                .offline = offline, .device = device, .displayName = name, .reportFault = faults.Reporter()});
    }
    // Sign-in and score go in two rounds: WaitForIdle lets the worker finish, then a frame runs
    // what it left for the main thread. The score is reported only after the first round, when the
    // sign-in has been answered. The service goes at the end of the call; the entry stays in the
    // folder.
    void Played(const std::string& device, const std::string& name, int64_t best) {
        const auto other = Open(device, name, false);
        other->Initialize({});
        other->Authenticate(true, [](SignInStatus) {});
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
            // The pointer is null until Start opens this device's service.
            if (service) {
                service->WaitForIdle();
            }
            headless.StepFrame();
        }
    }
    // This device's player, with the saved data given, signed in (or not) and past the first load.
    void Start(const std::string& savedName, int64_t savedBest, bool offline = false) {
        // Name and best are written before the service is attached, because the sign-in and first
        // load use them. No test reports this player's score itself: Start("Ada", 400) alone puts
        // 400 on the board.
        SavedData& saved = PlayerPrefsManager::Instance().savedData();
        saved.SetUserName(savedName);
        saved.SetBestScore(savedBest);
        service = Open("this-device", "Me", offline);
        GoogleServicesController::SetGamesService(service);
        // The result is dropped; the call is there so that the controller is running and can sign
        // in during the frames that follow.
        GoogleServicesController::Instance();
        Settle(4);
        // The events of sign-in and the first load are forgotten here, so a test counts only what
        // happens after Start: two openings give two loads, not three.
        recorder.Clear();
        BuildScene();
    }
    // The order of the children is fixed: medal at 0, then rank, name and score at 1 to 3. Medal()
    // and Texts() read them by index, so a part added in between would shift what they return.
    static engine::SceneObject* Row(const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject* row = engine::SceneObject::Create(name, parent);
        // Labels and medals take no taps, as in the scene data: they lie over the name field.
        engine::SceneObject::Create("Medal", row)->AddComponent<engine::UIImage>()->raycastTarget = false;
        for (const char* label : {"Rank", "Name", "Score"}) {
            engine::SceneObject::Create(label, row)->AddComponent<engine::Text>()->raycastTarget = false;
        }
        return row;
    }
    // The pop-up as the scene data lays it out, with `rows` leaderboard rows.
    void BuildScene(int rows = 10) {
        scene = engine::SceneObject::Create("Scene")->AddComponent<BaseScene>();
        engine::SceneObject* object = Element("RankPopUp", canvas, {540, 960}, {1080, 1920});
        // Inactive from the start; it is the scene's OpenPopup that brings it on show.
        object->SetActive(false);
        // Tests tap the field at {540, 300} and the rename button at {900, 300}. If either is
        // moved here, those taps have to move with it.
        engine::SceneObject* field = Element(RankPopUp::NameInputFieldName, object, {540, 300}, {600, 100});
        auto* input = field->AddComponent<engine::InputField>();
        input->textComponent = engine::SceneObject::Create("Text", field)->AddComponent<engine::Text>();
        engine::SceneObject::Create(RankPopUp::NameCounterName, field)
            ->AddComponent<engine::Text>()
            ->raycastTarget = false;
        engine::SceneObject::Create(RankPopUp::UserNameTextName, object)
            ->AddComponent<engine::Text>()
            ->raycastTarget = false;
        engine::SceneObject* message = engine::SceneObject::Create(RankPopUp::NameMessageName, object);
        message->AddComponent<engine::Text>()->raycastTarget = false;
        // Hidden at first, as the message and the player's name take turns in the same place.
        message->SetActive(false);
        engine::SceneObject* rename = Element(RankPopUp::RenameButtonName, object, {900, 300}, {200, 100});
        rename->AddComponent<NormalButton>();
        Element(RankPopUp::LoadingPanelName, object, {540, 960}, {400, 400})->SetActive(false);
        Row(RankPopUp::LocalScorePanelName, object)->SetActive(false);
        engine::SceneObject* panels = engine::SceneObject::Create(RankPopUp::InternetScorePanelsName, object);
        // Rows are created in order, so child i of the panel is "Row" plus i, and InternetRow(i)
        // stands for rank i + 1.
        for (int i = 0; i < rows; ++i) {
            Row("Row" + std::to_string(i), panels);
        }
        popUpObject = object;
        // The component is added once the parts it has names for are in place, and gets its medals
        // before the scene is told of the pop-up.
        popUp = object->AddComponent<RankPopUp>();
        popUp->SetTopSprites(medals);
        scene->SetPopup<RankPopUp>(*object);
        headless.StepFrame();
    }
    void OpenPopUp() { ASSERT_TRUE(scene->OpenPopup<RankPopUp>(true)); }

    // Searches below the current popUpObject. A pointer taken before a second BuildScene belongs
    // to the pop-up built earlier and must be fetched again.
    [[nodiscard]] engine::SceneObject* Part(const char* name) const {
        return popUpObject->FindInChildren(name);
    }
    [[nodiscard]] engine::SceneObject* InternetRow(std::size_t i) const {
        return Part(RankPopUp::InternetScorePanelsName)->GetChild(i);
    }
    [[nodiscard]] static std::vector<std::string> Texts(const engine::SceneObject& row) {
        std::vector<std::string> texts;
        // Starts at 1 to pass over the medal, and so returns rank, name and score in that order.
        for (std::size_t part = 1; part < 4; ++part) {
            texts.push_back(row.GetChild(part)->GetComponent<engine::Text>()->text);
        }
        return texts;
    }
    [[nodiscard]] static engine::UIImage* Medal(const engine::SceneObject& row) {
        return row.GetChild(0)->GetComponent<engine::UIImage>();
    }
    // Counts the rows' own active flags, not whether they are visible, so the answer does not
    // depend on the pop-up being open.
    [[nodiscard]] std::size_t ActiveRows() const {
        std::size_t active = 0;
        for (engine::SceneObject* row : Part(RankPopUp::InternetScorePanelsName)->GetChildren()) {
            active += row->ActiveSelf() ? 1 : 0;
        }
        return active;
    }
    [[nodiscard]] static SavedData& Saved() { return PlayerPrefsManager::Instance().savedData(); }

    // The folder and the fault lines are declared before the service, which uses both. Members are
    // destroyed in reverse order, so the two are still there when the fixture lets the service go.
    TemporaryDirectory folder;
    FaultLines faults;
    std::shared_ptr<LocalGamesService> service;
    EventRecorder recorder;
    std::array<engine::SpritePtr, 3> medals;
    BaseScene* scene = nullptr;
    engine::SceneObject* popUpObject = nullptr;
    RankPopUp* popUp = nullptr;
};

TEST_F(RankPopUpTest, SignedOutShowsOnlyTheOwnRowFromTheStoredData) {
    // Ann's 900 is on the board, so the empty rows below come from being signed out and not from a
    // board with nothing on it.
    Played("other", "Ann", 900);
    Start("Ada", 300, /*offline*/ true);
    OpenPopUp();
    Settle(3);
    engine::SceneObject* own = Part(RankPopUp::LocalScorePanelName);
    EXPECT_TRUE(own->ActiveSelf());
    // Never ranked: a dash on the screen, -1 kept in the saved data.
    EXPECT_EQ(Texts(*own), (std::vector<std::string>{"-", "Ada", "300"}));
    EXPECT_EQ(Saved().Rank(), -1);
    EXPECT_FALSE(Medal(*own)->IsEnabled());
    EXPECT_EQ(ActiveRows(), 0u);
    EXPECT_FALSE(Part(RankPopUp::LoadingPanelName)->ActiveSelf());
    // Nothing was published since Start cleared the recorder: neither a load that succeeded nor
    // one that failed.
    EXPECT_TRUE(recorder.GetEvents().empty()) << recorder.Describe();
    EXPECT_EQ(Part(RankPopUp::UserNameTextName)->GetComponent<engine::Text>()->text, "Ada");
}

// Ada's 400 falls between Bo's 700 and Cy's 100, so she takes rank 3 and moves Cy to 4. The rows
// have to follow the scores and not the order in which the devices played.
TEST_F(RankPopUpTest, FourEntriesFillRowsZeroToThreeBehindTheLoadingPanel) {
    Played("a", "Ann", 900);
    Played("b", "Bo", 700);
    Played("c", "Cy", 100);
    Start("Ada", 400);
    OpenPopUp();
    // Checked before any frame has run since the opening, so the load cannot have been answered
    // yet.
    EXPECT_TRUE(Part(RankPopUp::LoadingPanelName)->ActiveSelf()) << "the first load is under way";
    EXPECT_EQ(ActiveRows(), 0u);
    Settle(3);
    EXPECT_FALSE(Part(RankPopUp::LoadingPanelName)->ActiveSelf());
    EXPECT_TRUE(RankPopUp::HasLoadedLeaderboardOnce);
    const std::vector<std::vector<std::string>> expected{
        {"1", "Ann", "900"}, {"2", "Bo", "700"}, {"3", "Ada", "400"}, {"4", "Cy", "100"}};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(InternetRow(i)->ActiveSelf(), i < 4) << "row " << i;
        if (i < 4) {
            EXPECT_EQ(Texts(*InternetRow(i)), expected[i]) << "row " << i;
        }
    }
    // There are three medals, for rows 0 to 2; the fourth row must have its image switched off and
    // not keep a sprite.
    EXPECT_FALSE(Medal(*InternetRow(3))->IsEnabled());
    EXPECT_EQ(Medal(*InternetRow(0))->sprite, medals[0]);
}

// Twelve players score 1000 down to 989, and Ada's 10 makes thirteen entries, three more than may
// be shown.
TEST_F(RankPopUpTest, MoreThanTenEntriesShowExactlyTen) {
    for (int i = 0; i < 12; ++i) {
        Played("device" + std::to_string(i), "P" + std::to_string(i), 1000 - i);
    }
    Start("Ada", 10);
    // More panels than rows shown, so the limit is the pop-up's and not the layout's.
    popUpObject->Destroy();
    headless.StepFrame();
    BuildScene(12);
    OpenPopUp();
    Settle(3);
    EXPECT_EQ(ActiveRows(), 10u);
    EXPECT_TRUE(InternetRow(9)->ActiveSelf());
    EXPECT_FALSE(InternetRow(10)->ActiveSelf());
    // The own row is filled although its rank lies beyond the ten on show: twelve better scores
    // make it 13.
    EXPECT_EQ(Texts(*Part(RankPopUp::LocalScorePanelName))[0], "13");
}

// Ada's 500 lies between 900 and 100, which gives rank 2 and so medals[1], the sprite named
// medal2.
TEST_F(RankPopUpTest, AtRankTwoThePlayerSeesTheSecondMedalAndTheirStoredName) {
    Played("a", "Ann", 900);
    Played("b", "Bo", 100);
    Start("Ada", 500);
    OpenPopUp();
    Settle(3);
    engine::SceneObject* own = Part(RankPopUp::LocalScorePanelName);
    EXPECT_TRUE(Medal(*own)->IsEnabled());
    EXPECT_EQ(Medal(*own)->sprite, medals[1]);
    EXPECT_EQ(Texts(*own), (std::vector<std::string>{"2", "Ada", "500"}));
    EXPECT_EQ(Texts(*InternetRow(1)), (std::vector<std::string>{"2", "Ada", "500"}))
        << "the service calls this player Me; they see the name they chose";
    EXPECT_EQ(Texts(*InternetRow(0))[1], "Ann");
    EXPECT_EQ(Saved().Rank(), 2);
}

// A second subscription would show in handlersCalled: the second load would then reach two
// handlers, not one. The 20 frames after Close let the pop-up finish closing before it is opened
// again.
TEST_F(RankPopUpTest, ReopeningStartsAnotherLoadButSubscribesOnce) {
    Played("a", "Ann", 900);
    Start("Ada", 500);
    for (int opening = 0; opening < 2; ++opening) {
        OpenPopUp();
        Settle(3);
        popUp->Close();
        Settle(20);
    }
    const std::vector<RecordedEvent> loads = recorder.Of(GameEventType::LoadLeaderboardSucceeded);
    ASSERT_EQ(loads.size(), 2u) << recorder.Describe();
    for (const RecordedEvent& load : loads) {
        EXPECT_EQ(load.handlersCalled, 1u) << "only the pop-up, and only once";
    }
}

TEST_F(RankPopUpTest, AFailedLoadOnlyHidesTheLoadingPanel) {
    Start("Ada", 500);
    OpenPopUp();
    ASSERT_TRUE(Part(RankPopUp::LoadingPanelName)->ActiveSelf());
    // The failure is published by hand, before a frame lets the service answer the load that is
    // under way. No frame is stepped afterwards either: the handler has run by the time Publish
    // returns.
    EventManager::Publish<GameEventType::LoadLeaderboardFailed>();
    EXPECT_FALSE(Part(RankPopUp::LoadingPanelName)->ActiveSelf());
    // Ada is alone on this board, so the first load made during Start ranked her 1, and that rank
    // was kept in the saved data.
    EXPECT_EQ(Texts(*Part(RankPopUp::LocalScorePanelName)), (std::vector<std::string>{"1", "Ada", "500"}))
        << "the stored data, with the rank of the controller's first load";
    EXPECT_EQ(ActiveRows(), 0u);
}

TEST_F(RankPopUpTest, RenamingKeepsTheTypedNameOfAtMostTwelveCharactersAndReloads) {
    Start("Ada", 500);
    OpenPopUp();
    Settle(3);
    // The opening has already loaded once, so later counts are compared with this one and not with
    // zero.
    const std::size_t loadsBefore = recorder.Count(GameEventType::LoadLeaderboardSucceeded);

    popUp->Rename();
    Settle(3);
    EXPECT_EQ(Saved().UserName(), "Ada") << "an empty field changes nothing";
    EXPECT_EQ(recorder.Count(GameEventType::LoadLeaderboardSucceeded), loadsBefore);

    headless.Tap({540, 300});
    // "Thirteen cha" is exactly twelve characters with its space: eight, one and three. The "r"
    // that follows is the thirteenth and must leave the text as it was.
    headless.TypeText("Thirteen cha");
    headless.TypeText("r");
    auto* field = Part(RankPopUp::NameInputFieldName)->GetComponent<engine::InputField>();
    EXPECT_EQ(field->GetText(), "Thirteen cha");
    headless.Tap({900, 300});
    // The tap alone does not rename; the button runs its action once this delay has passed.
    headless.StepSeconds(NormalButton::proceedOnClickDelayTime);
    Settle(3);
    EXPECT_EQ(Saved().UserName(), "Thirteen cha");
    EXPECT_EQ(Part(RankPopUp::UserNameTextName)->GetComponent<engine::Text>()->text, "Thirteen cha");
    EXPECT_EQ(recorder.Count(GameEventType::LoadLeaderboardSucceeded), loadsBefore + 1);
    EXPECT_EQ(Texts(*InternetRow(0))[1], "Thirteen cha");
    // Read from the service's file, not from the screen, to show that the name left the device's
    // own saved data.
    EXPECT_EQ(NameOfDevicePlayer(folder.Path() / LocalGamesService::FileName, "this-device"), "Thirteen cha")
        << "every other device sees the new name on the row";
}

// The field's rules as the player meets them: what is typed, what the counter and the message
// say, and what the rename keeps. A name is taken only when something of it is left to show; a
// name too long is refused as it is typed; the field is emptied after a rename.
TEST_F(RankPopUpTest, TheNameFieldCountsRefusesAndSaysWhy) {
    struct Case {
        std::vector<std::string> typed; // one chunk a frame
        std::string counter;            // after typing
        std::string messageWhileTyping;
        std::string stored; // after the rename
        std::string messageAfterRename;
        std::string fieldAfterRename;
    };
    const std::string tooLong = RankPopUp::LongNameMessage;
    // The cases run in order on one pop-up, and a stored name carries over to the next case. The
    // 40 characters are refused, so "محمد Ali" is still stored from the case before. The counter
    // includes spaces that the rename trims: "  Bo" and " " make five characters, 12 - 5 = 7 left,
    // yet "Bo" is kept.
    const std::vector<Case> cases = {
        {{}, "12 left", "", "Ada", RankPopUp::EmptyNameMessage, ""},
        {{"   "}, "9 left", "", "Ada", RankPopUp::BlankNameMessage, "   "},
        {{"  Bo", " "}, "7 left", "", "Bo", "", ""},
        // Characters, not bytes: three CJK characters and an emoji are four of the twelve.
        {{"张伟", "明😀"}, "8 left", "", "张伟明😀", "", ""},
        {{"محمد", " Ali"}, "4 left", "", "محمد Ali", "", ""},
        // Pasted at once, 40 characters are refused whole, not cut to twelve.
        {{std::string(40, 'W')}, "12 left", tooLong, "محمد Ali", RankPopUp::EmptyNameMessage, ""},
        // The thirteenth is refused; the twelve stay and are taken.
        {{"ABCDEFGHIJKL", "M"}, "0 left", tooLong, "ABCDEFGHIJKL", "", ""},
    };
    Start("Ada", 500);
    OpenPopUp();
    Settle(3);
    auto* field = Part(RankPopUp::NameInputFieldName)->GetComponent<engine::InputField>();
    auto* counter = Part(RankPopUp::NameCounterName)->GetComponent<engine::Text>();
    engine::SceneObject* name = Part(RankPopUp::UserNameTextName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.empty() ? std::string("(nothing)") : c.typed.front());
        headless.Tap({540, 300});
        // Each chunk is taken or refused as a whole. The 40 W's leave an empty field and "12
        // left"; the single "M" after twelve letters leaves those twelve and "0 left".
        for (const std::string& chunk : c.typed) {
            headless.TypeText(chunk);
        }
        EXPECT_EQ(counter->text, c.counter);
        EXPECT_EQ(popUp->ShownMessage(), c.messageWhileTyping);
        EXPECT_EQ(name->ActiveSelf(), c.messageWhileTyping.empty()) << "a message stands in the name's place";
        headless.Tap({900, 300});
        headless.StepSeconds(NormalButton::proceedOnClickDelayTime);
        Settle(3);
        EXPECT_EQ(Saved().UserName(), c.stored);
        EXPECT_EQ(popUp->ShownMessage(), c.messageAfterRename);
        EXPECT_EQ(field->GetText(), c.fieldAfterRename);
        // Only a rename that went through empties the field and shows the new name. After a
        // refusal the blank case still holds its three spaces, so its counter would read "9 left".
        if (c.messageAfterRename.empty()) {
            EXPECT_EQ(name->GetComponent<engine::Text>()->text, c.stored);
            EXPECT_EQ(counter->text, "12 left");
        }
        field->SetText(""); // the next case starts from an empty field
        // Clearing a field that is already empty is not an edit, so the message for an empty name
        // stays. In the blank case the three spaces do go, and the message with them.
        EXPECT_EQ(popUp->ShownMessage(), c.fieldAfterRename.empty() ? c.messageAfterRename : "")
            << "a message goes with the next edit";
    }
}

// What the field holds is cleaned before it is stored or sent; a name with nothing left to show
// changes nothing.
TEST_F(RankPopUpTest, RenamingCleansTheNameBeforeItIsStoredOrSent) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    // Outer spaces and the tab are trimmed, and a line break inside is dropped without a space in
    // its place: "Bo\nBo" becomes "BoBo". The last two have nothing left to show, so "BoBo" stays
    // from the case before.
    const Case cases[] = {{"  Ada\t", "Ada"}, {"Bo\nBo", "BoBo"}, {"   ", "BoBo"}, {"\x01\x02", "BoBo"}};
    Start("Cy", 500);
    OpenPopUp();
    Settle(3);
    auto* field = Part(RankPopUp::NameInputFieldName)->GetComponent<engine::InputField>();
    for (const Case& c : cases) {
        // Set directly and not typed, so that line breaks and control characters get as far as
        // Rename().
        field->SetText(c.typed);
        popUp->Rename();
        Settle(3);
        EXPECT_EQ(Saved().UserName(), c.kept) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(Part(RankPopUp::UserNameTextName)->GetComponent<engine::Text>()->text, c.kept);
        // The service must hold the same cleaned name as the saved data, also after the two cases
        // that change nothing.
        EXPECT_EQ(NameOfDevicePlayer(folder.Path() / LocalGamesService::FileName, "this-device"), c.kept);
    }
}

// Names another device (or an older version of the game) put on the leaderboard come in cleaned:
// a line break does not split the row, sixty characters do not shrink it to a hairline.
TEST_F(RankPopUpTest, LongOrBrokenNamesFromTheLeaderboardAreShownCut) {
    Played("a", "Marguerite-Antoinette de la Tour d'Auvergne-Lauragais et Bouillon", 900);
    Played("b", "Two\nLines", 800);
    Start("Ada", 500);
    OpenPopUp();
    Settle(3);
    // Twelve characters are kept: "Marguerite" is ten, the hyphen the eleventh and "A" the
    // twelfth. In the next row the line break is removed, so "Two" and "Lines" join up.
    EXPECT_EQ(Texts(*InternetRow(0)), (std::vector<std::string>{"1", "Marguerite-A", "900"}));
    EXPECT_EQ(Texts(*InternetRow(1)), (std::vector<std::string>{"2", "TwoLines", "800"}));
}

} // namespace
