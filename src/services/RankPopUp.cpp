// The leaderboard pop-up.
#include "services/RankPopUp.h"

#include "services/GoogleServicesController.h"
#include "services/PlayerName.h"

#include "bus/EventManager.h"
#include "framework/BaseScene.h"
#include "framework/NormalButton.h"
#include "persistence/PlayerPrefsManager.h"

#include "engine/render/UIImage.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Fills the leaderboard pop-up from two sources: the saved data at once, and the games service's
// answers, which arrive as events on the bus. Init finds the parts, goes back to the all-time
// board and, when signed in, subscribes and asks for a load; a tab or a rename asks for another.
// The window on show ties this together: a tab sets it before its load, and an answer for a
// different window is dropped. Parts are held as handles and tested before use, so a missing one
// only leaves its own piece out.
enum RowPart : std::size_t { Medal = 0, RankLabel = 1, NameLabel = 2, ScoreLabel = 3, PartCount = 4 };

// Null when the row has no child at that place or the child carries no text, so callers test the
// result before writing to it.
engine::Text* RowText(const engine::SceneObject& row, RowPart part) {
    const engine::SceneObject* child = row.GetChild(part);
    return child != nullptr ? child->GetComponent<engine::Text>() : nullptr;
}

// A reference, so that SetRank and SetUserName called through it change the stored data and not a
// copy.
SavedData& Saved() { return PlayerPrefsManager::Instance().savedData(); }

// Ranks start at 1; the stored -1 of a player never ranked is no position to show, so the label
// shows a dash instead of a number that reads like one.
std::string RankText(int32_t rank) { return rank >= 1 ? std::to_string(rank) : "-"; }

using sdk::games::LeaderboardTimeSpan;

// The tabs' order, that of their parts.
constexpr std::array<LeaderboardTimeSpan, 3> TabWindows{
    LeaderboardTimeSpan::AllTime, LeaderboardTimeSpan::Weekly, LeaderboardTimeSpan::Daily};

// Indexed by tm_mon, which counts from 0 for January.
constexpr std::array<const char*, 12> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Pads clock parts: 5 becomes "05", 14 stays "14".
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

} // namespace

void RankPopUp::Awake() { FindParts(); }

// Works in two stages with a flag each: the search for parts runs once, while the button hooks
// wait for a call made with the object active. The first flag is set before the search, so a part
// missing then is not looked for again.
void RankPopUp::FindParts() {
    engine::SceneObject* self = GetSceneObject();
    if (!_partsFound) {
        _partsFound = true;
        if (engine::SceneObject* field = self->FindInChildren(NameInputFieldName)) {
            _nameInputField = field->GetComponent<engine::InputField>();
        }
        if (engine::SceneObject* label = self->FindInChildren(UserNameTextName)) {
            _userNameText = label->GetComponent<engine::Text>();
        }
        if (engine::SceneObject* label = self->FindInChildren(NameCounterName)) {
            _nameCounter = label->GetComponent<engine::Text>();
        }
        if (engine::SceneObject* label = self->FindInChildren(NameMessageName)) {
            _nameMessage = label->GetComponent<engine::Text>();
        }
        if (engine::InputField* field = _nameInputField.Get()) {
            field->onValueChanged = [this](const std::string& text) { OnNameEdited(text); };
            field->onCharacterLimitReached = [this] { ShowMessage(LongNameMessage); };
        }
        if (engine::SceneObject* label = self->FindInChildren(OwnCaptionName)) {
            _ownCaption = label->GetComponent<engine::Text>();
        }
        if (engine::SceneObject* label = self->FindInChildren(OfflineTextName)) {
            _offlineText = label->GetComponent<engine::Text>();
        }
        _windowTabs = self->FindInChildren(WindowTabsName);
        if (engine::SceneObject* tabs = _windowTabs.Get()) {
            // Must keep the order of TabWindows: index i pairs a tab with its window both where
            // the tab is hooked and where it is coloured.
            const std::array<const char*, 3> names{AllTimeTabName, WeeklyTabName, DailyTabName};
            for (std::size_t i = 0; i < names.size(); ++i) {
                _tabs[i] = tabs->FindInChildren(names[i]);
            }
        }
        _loadingPanel = self->FindInChildren(LoadingPanelName);
        _localScorePanel = self->FindInChildren(LocalScorePanelName);
        if (engine::SceneObject* rows = self->FindInChildren(InternetScorePanelsName)) {
            // The children's order becomes the board's order: entry i of an answer is written to
            // panel i.
            for (engine::SceneObject* row : rows->GetChildren()) {
                _internetScorePanels.emplace_back(row);
            }
        }
    }
    // Listeners need an awoken button; hooked once, by whichever of Awake and Init comes first
    // with the object active.
    if (!_buttonsHooked && self->ActiveInHierarchy()) {
        _buttonsHooked = true;
        if (engine::SceneObject* rename = self->FindInChildren(RenameButtonName)) {
            if (auto* button = rename->GetComponent<NormalButton>()) {
                button->onClick().AddListener(*this, [this] { Rename(); });
            }
        }
        if (engine::SceneObject* close = self->FindInChildren(CloseButtonName)) {
            if (auto* button = close->GetComponent<NormalButton>()) {
                button->onClick().AddListener(*this, [this] { Close(); });
            }
        }
        // The tabs may be hidden now: a button is hooked whether or not it is awake.
        for (std::size_t i = 0; i < _tabs.size(); ++i) {
            if (engine::SceneObject* tab = _tabs[i].Get()) {
                if (auto* button = tab->GetComponent<NormalButton>()) {
                    // Captured by value, so each listener keeps the window of its own tab after
                    // the loop has moved on.
                    const LeaderboardTimeSpan window = TabWindows[i];
                    button->onClick().AddListener(*this, [this, window] { ShowWindow(window); });
                }
            }
        }
    }
}

// The order counts: parts are found before they are written to, the window is reset before the
// caption, own row and tabs read it, and the events are subscribed to before the load is asked
// for, so that its answer finds a listener.
void RankPopUp::Init(BaseScene& parentScene) {
    PopUp::Init(parentScene);
    FindParts();
    if (engine::InputField* field = _nameInputField.Get()) {
        field->SetCharacterLimit(limitedNameCharacters);
        // Called directly because the field may still hold text from an earlier opening, and the
        // counter has to match it.
        OnNameEdited(field->GetText());
    }
    HideMessage();
    // Every opening starts on the all-time board; rows of another window left on show at the
    // last closing go.
    if (_window != LeaderboardTimeSpan::AllTime) {
        _window = LeaderboardTimeSpan::AllTime;
        // LoadDefaultData hides rows only until the first successful load, so the rows of a weekly
        // or daily page have to be hidden here.
        for (const engine::Handle<engine::SceneObject>& row : _internetScorePanels) {
            if (engine::SceneObject* object = row.Get()) {
                object->SetActive(false);
            }
        }
    }
    ShowOfflineLine(false, 0);
    ShowOwnCaption();
    LoadDefaultData();
    // The name label shows the stored name from the start, not only after a rename.
    if (engine::Text* name = _userNameText.Get()) {
        name->text = Saved().UserName();
    }
    UpdateTabs();
    GoogleServicesController& services = GoogleServicesController::Instance();
    // Signed out, the pop-up stays with the stored data: no new load is asked for and no loading
    // panel appears.
    if (!services.CanUseServices()) {
        return;
    }
    // Removed first, so that reopening the pop-up never subscribes twice.
    EventManager::Unsubscribe<GameEventType::LoadLeaderboardSucceeded>(
        this, &RankPopUp::OnLoadLeaderboardSucceeded);
    EventManager::Subscribe<GameEventType::LoadLeaderboardSucceeded>(this,
                                                                     &RankPopUp::OnLoadLeaderboardSucceeded);
    EventManager::Unsubscribe<GameEventType::LoadLeaderboardFailed>(this,
                                                                    &RankPopUp::OnLoadLeaderboardFailed);
    EventManager::Subscribe<GameEventType::LoadLeaderboardFailed>(this, &RankPopUp::OnLoadLeaderboardFailed);
    services.LoadLeaderBoard();
    // Once a load has succeeded, reopening leaves the loading panel alone, and rows still on show
    // stay readable until the new answer overwrites them.
    if (!HasLoadedLeaderboardOnce) {
        if (engine::SceneObject* loading = _loadingPanel.Get()) {
            loading->SetActive(true);
        }
    }
}

void RankPopUp::Update() { UpdateTabs(); }

void RankPopUp::UpdateTabs() {
    engine::SceneObject* tabs = _windowTabs.Get();
    if (tabs == nullptr) {
        return;
    }
    // HasInstance is asked first, so this check, run on every update, does not call Instance()
    // when there is no controller.
    const GoogleServicesController* services =
        GoogleServicesController::HasInstance() ? &GoogleServicesController::Instance() : nullptr;
    const bool offered = services != nullptr && services->CanUseServices() && services->OffersTimeWindows();
    // Compared first, so that SetActive is called on a change only and not on every update.
    if (tabs->ActiveSelf() != offered) {
        tabs->SetActive(offered);
    }
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        if (engine::SceneObject* tab = _tabs[i].Get()) {
            if (auto* image = tab->GetComponent<engine::UIImage>()) {
                image->color = TabWindows[i] == _window ? ChosenTabColor : OtherTabColor;
            }
        }
    }
}

void RankPopUp::ShowWindow(LeaderboardTimeSpan timeSpan) {
    GoogleServicesController& services = GoogleServicesController::Instance();
    // Without tabs there is no other window to show.
    if (timeSpan == _window || !services.CanUseServices() || !services.OffersTimeWindows()) {
        return;
    }
    // Changed before the load, because OnLoadLeaderboardSucceeded compares each answer with it.
    // After a quick switch from Weekly to Daily, the weekly answer no longer matches and is
    // dropped.
    _window = timeSpan;
    UpdateTabs();
    ShowOwnCaption();
    ShowOfflineLine(false, 0);
    // Another window's rows must not stand under this one's tab while it loads.
    for (const engine::Handle<engine::SceneObject>& row : _internetScorePanels) {
        if (engine::SceneObject* object = row.Get()) {
            object->SetActive(false);
        }
    }
    // The saved best score and rank belong to the all-time board, so only that window can fill the
    // own row at once. For the others the row stays hidden until an answer brings its entry.
    if (timeSpan == LeaderboardTimeSpan::AllTime) {
        const SavedData& saved = Saved();
        UpdateLocalUserScoreData(UserScore("", saved.UserName(), saved.BestScore(), saved.Rank()));
    } else if (engine::SceneObject* own = _localScorePanel.Get()) {
        own->SetActive(false);
    }
    // Shown whatever HasLoadedLeaderboardOnce says, since the rows have just been hidden and there
    // is nothing to read meanwhile.
    if (engine::SceneObject* loading = _loadingPanel.Get()) {
        loading->SetActive(true);
    }
    services.LoadLeaderBoard(timeSpan);
}

std::string RankPopUp::OwnCaptionText(LeaderboardTimeSpan timeSpan) {
    switch (timeSpan) {
    case LeaderboardTimeSpan::Weekly:
        return "Your best this week";
    case LeaderboardTimeSpan::Daily:
        return "Your best today";
    case LeaderboardTimeSpan::AllTime:
        break;
    }
    return "Your best";
}

void RankPopUp::ShowOwnCaption() {
    if (engine::Text* caption = _ownCaption.Get()) {
        caption->text = OwnCaptionText(_window);
    }
}

// A page fetched on 3 May at 09:05 reads "Offline - as of 09:05" on that day and "Offline - as of
// 3 May 09:05" from the next day on.
std::string RankPopUp::OfflineLineText(const std::optional<std::tm>& fetched, const std::tm& now) {
    if (!fetched) {
        return "Offline";
    }
    std::string when = TwoDigits(fetched->tm_hour) + ":" + TwoDigits(fetched->tm_min);
    // The year is compared as well, since tm_yday alone would take the same day of another year
    // for today.
    const bool today = fetched->tm_year == now.tm_year && fetched->tm_yday == now.tm_yday;
    // The range test guards the index into MonthNames; with a month outside 0 to 11 the line keeps
    // the time alone.
    if (!today && fetched->tm_mon >= 0 && fetched->tm_mon < 12) {
        when = std::to_string(fetched->tm_mday) + " " +
               MonthNames[static_cast<std::size_t>(fetched->tm_mon)] + " " + when;
    }
    return "Offline - as of " + when;
}

std::string RankPopUp::OfflineLineText(int64_t fetchedAt) {
    // The wallClock override replaces only the present moment; both times still go through the
    // device's time zone.
    const auto now = wallClock ? static_cast<std::time_t>(wallClock()) : std::time(nullptr);
    std::tm nowLocal{};
    (void)localtime_r(&now, &nowLocal);
    std::optional<std::tm> fetched;
    // A time of 0 or less and a failed conversion both leave fetched empty, which ends as plain
    // "Offline".
    if (fetchedAt > 0) {
        const auto at = static_cast<std::time_t>(fetchedAt);
        std::tm local{};
        if (localtime_r(&at, &local) != nullptr) {
            fetched = local;
        }
    }
    return OfflineLineText(fetched, nowLocal);
}

void RankPopUp::ShowOfflineLine(bool offline, int64_t fetchedAt) {
    if (engine::Text* label = _offlineText.Get()) {
        // fetchedAt is read only when offline is true, which is why callers that hide the line can
        // pass 0.
        label->text = offline ? OfflineLineText(fetchedAt) : std::string();
        label->GetSceneObject()->SetActive(offline);
    }
}

void RankPopUp::LoadDefaultData() {
    // After the first load the rows keep their last content.
    if (!HasLoadedLeaderboardOnce) {
        for (const engine::Handle<engine::SceneObject>& row : _internetScorePanels) {
            if (engine::SceneObject* object = row.Get()) {
                object->SetActive(false);
            }
        }
    }
    const SavedData& saved = Saved();
    // The id is left empty: the own row is filled from the rank, the score and the saved name, and
    // never reads it.
    UpdateLocalUserScoreData(UserScore("", saved.UserName(), saved.BestScore(), saved.Rank()));
}

void RankPopUp::ShowMedalRankAndScore(engine::SceneObject& row, const UserScore& userScore) {
    if (engine::SceneObject* medalObject = row.GetChild(Medal)) {
        if (auto* medal = medalObject->GetComponent<engine::UIImage>()) {
            // Ranks 1 to 3 take sprites 0 to 2. For any other rank the image is switched off,
            // because rows are reused: one that showed rank 3 and now shows rank 4 must lose its
            // medal.
            const bool hasMedal = userScore.rank >= 1 && userScore.rank <= 3;
            medal->SetEnabled(hasMedal);
            if (hasMedal) {
                medal->sprite = _topSprites[static_cast<std::size_t>(userScore.rank - 1)];
            }
        }
    }
    if (engine::Text* rank = RowText(row, RankLabel)) {
        rank->text = RankText(userScore.rank);
    }
    if (engine::Text* score = RowText(row, ScoreLabel)) {
        score->text = std::to_string(userScore.score);
    }
}

void RankPopUp::UpdateLocalUserScoreData(const UserScore& userScore) {
    engine::SceneObject* row = _localScorePanel.Get();
    // The parts are addressed by position, so a row with fewer than four children is left
    // untouched.
    if (row == nullptr || row->GetChildCount() < PartCount) {
        return;
    }
    ShowMedalRankAndScore(*row, userScore);
    // The player sees the name they chose, whatever the entry holds.
    if (engine::Text* name = RowText(*row, NameLabel)) {
        name->text = Saved().UserName();
    }
    row->SetActive(true);
    // The stored rank is the all-time board's.
    if (_window == LeaderboardTimeSpan::AllTime) {
        // Coming from LoadDefaultData this stores back the value just read; coming from an answer
        // it keeps the service's rank, which the next opening shows before its own load is done.
        Saved().SetRank(userScore.rank);
    }
}

void RankPopUp::UpdateInternetUserScoreData(engine::SceneObject& row, const UserScore& userScore,
                                            const UserScore& localUserScore) {
    if (row.GetChildCount() < PartCount) {
        return;
    }
    ShowMedalRankAndScore(row, userScore);
    engine::Text* name = RowText(row, NameLabel);
    if (name != nullptr) {
        name->text = userScore.name;
    }
    row.SetActive(true);
    // The player's own row among the others is known by its identifier and gets the saved name in
    // place of the one the answer carried.
    if (name != nullptr && userScore.id == localUserScore.id) {
        name->text = Saved().UserName();
    }
}

void RankPopUp::OnLoadLeaderboardSucceeded(UserScoreManager userScoreManager) {
    // An answer for a window left before it came (a quick switch of tabs) is not shown.
    if (userScoreManager.timeSpan != _window) {
        return;
    }
    UpdateLocalUserScoreData(userScoreManager.localUserScore);
    ShowOfflineLine(userScoreManager.offline, userScoreManager.fetchedAt);
    // Never more rows than the pop-up has panels for, whatever the answer holds.
    const std::size_t shown =
        std::min({userScoreManager.internetUserScores.size(),
                  static_cast<std::size_t>(std::max(maximumScorePanels, 0)), _internetScorePanels.size()});
    for (std::size_t i = 0; i < shown; ++i) {
        if (engine::SceneObject* row = _internetScorePanels[i].Get()) {
            UpdateInternetUserScoreData(*row, userScoreManager.internetUserScores[i],
                                        userScoreManager.localUserScore);
        }
    }
    // Shown for the first load of the scene, or for a window just chosen.
    if (engine::SceneObject* loading = _loadingPanel.Get()) {
        loading->SetActive(false);
    }
    // From here on LoadDefaultData leaves the rows as they are and Init no longer shows the
    // loading panel, until the flag is set back to false.
    HasLoadedLeaderboardOnce = true;
}

// The rows keep what they show, and HasLoadedLeaderboardOnce is not touched, so if no load has
// succeeded yet the next signed-in opening shows the loading panel again.
void RankPopUp::OnLoadLeaderboardFailed() {
    if (engine::SceneObject* loading = _loadingPanel.Get()) {
        loading->SetActive(false);
    }
}

// The message spells the number out, so a change of the limit stops the build here until the text
// is changed with it.
static_assert(RankPopUp::limitedNameCharacters == 12, "LongNameMessage names the limit");

// A text of 4 characters gives "8 left". The subtraction is signed, so a text of 15 gives -3,
// which is then raised to 0, and not a huge unsigned number.
std::string RankPopUp::CharactersLeftText(const std::string& text) {
    const auto used = static_cast<int64_t>(engine::InputField::CountCharacters(text));
    return std::to_string(std::max<int64_t>(limitedNameCharacters - used, 0)) + " left";
}

void RankPopUp::OnNameEdited(const std::string& text) {
    if (engine::Text* counter = _nameCounter.Get()) {
        counter->text = CharactersLeftText(text);
    }
    // A message speaks of the text as it was before this edit, so it goes with the first change.
    HideMessage();
}

void RankPopUp::ShowMessage(const std::string& message) {
    engine::Text* label = _nameMessage.Get();
    // Without a message label the name stays visible, as nothing would take its place.
    if (label == nullptr) {
        return;
    }
    label->text = message;
    label->GetSceneObject()->SetActive(true);
    if (engine::Text* name = _userNameText.Get()) {
        name->GetSceneObject()->SetActive(false);
    }
}

// The two halves do not depend on each other: the name comes back even where the pop-up has no
// message label.
void RankPopUp::HideMessage() {
    if (engine::Text* label = _nameMessage.Get()) {
        label->text.clear();
        label->GetSceneObject()->SetActive(false);
    }
    if (engine::Text* name = _userNameText.Get()) {
        name->GetSceneObject()->SetActive(true);
    }
}

std::string RankPopUp::ShownMessage() const {
    const engine::Text* label = _nameMessage.Get();
    // Goes by the label's own active state, the one ShowMessage and HideMessage set, and not by
    // whether the pop-up around it is visible.
    return label != nullptr && label->GetSceneObject()->ActiveSelf() ? label->text : std::string();
}

void RankPopUp::Rename() {
    engine::InputField* field = _nameInputField.Get();
    if (field == nullptr) {
        return;
    }
    // A name comes into the game here: what cannot be shown goes before it is stored or sent.
    const std::string typed = field->GetText();
    const std::string name = PlayerName::Clean(typed);
    if (name.empty()) {
        // Three spaces are typed text that cleans to nothing and get BlankNameMessage, while an
        // untouched field gets EmptyNameMessage. The field keeps its text in both cases.
        ShowMessage(typed.empty() ? EmptyNameMessage : BlankNameMessage);
        return;
    }
    // Emptied for the next name; the new one shows above it.
    field->SetText("");
    if (engine::Text* label = _userNameText.Get()) {
        label->text = name;
    }
    // Has to come before PostPlayerName, which takes no name as an argument and sends the saved
    // one.
    Saved().SetUserName(name);
    GoogleServicesController& services = GoogleServicesController::Instance();
    if (services.CanUseServices()) {
        // The service renames the player's rows before the load that redraws them.
        services.PostPlayerName();
        // Asks for the window on show and not the default all-time one, whose answer would be
        // dropped under another tab.
        services.LoadLeaderBoard(_window);
    }
}
