// The leaderboard pop-up: the player's own row, the top ten rows with medals, the player's
// chosen name, and a fresh load each time it opens; the all-time board first, this week's and
// today's a tab away where the service keeps them, and the last page fetched while offline.
#pragma once

#include "framework/PopUp.h"
#include "persistence/SavedDataLimits.h"
#include "services/UserScore.h"
#include "services/UserScoreManager.h"

#include "sdk/games/GamesTypes.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputField.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class BaseScene;

// The pop-up's parts are found by name among its children (it is usually a copy of a
// template, whose references would point into the template):
//   NameInputField (an engine::InputField), UserNameText (a text label), LoadingPanel,
//   LocalScorePanel (the own row), InternetScorePanels (its children, in order, are the rows;
//   at least maximumScorePanels of them), RenameButton and CloseButton (NormalButtons, optional),
//   NameCounter (a text label: how many characters the field has left, optional) and
//   NameMessage (a text label, optional: why a name was not taken; while it shows, it stands
//   in the place of UserNameText, which is hidden), and, optional too: WindowTabs, whose
//   children AllTimeTab, WeeklyTab and DailyTab (NormalButtons with an image) switch the board's
//   window and show only when the service keeps more than the all-time board; OwnCaption (a text
//   label over the own row, naming its window); OfflineText (a text label: shown when the rows
//   are the last page fetched while the board is out of reach, with its time).
// Every row has four children in this order: the medal image, the rank, name and score labels.
// The medals come from the scene data through SetTopSprites.
class RankPopUp : public engine::Behaviour<RankPopUp, PopUp> {
public:
    static constexpr const char* NameInputFieldName = "NameInputField";
    static constexpr const char* UserNameTextName = "UserNameText";
    static constexpr const char* LoadingPanelName = "LoadingPanel";
    static constexpr const char* LocalScorePanelName = "LocalScorePanel";
    static constexpr const char* InternetScorePanelsName = "InternetScorePanels";
    static constexpr const char* RenameButtonName = "RenameButton";
    static constexpr const char* CloseButtonName = "CloseButton";
    static constexpr const char* NameCounterName = "NameCounter";
    static constexpr const char* NameMessageName = "NameMessage";
    static constexpr const char* WindowTabsName = "WindowTabs";
    static constexpr const char* AllTimeTabName = "AllTimeTab";
    static constexpr const char* WeeklyTabName = "WeeklyTab";
    static constexpr const char* DailyTabName = "DailyTab";
    static constexpr const char* OwnCaptionName = "OwnCaption";
    static constexpr const char* OfflineTextName = "OfflineText";

    // The tab of the window on show is drawn as it is, the others dimmed.
    static constexpr engine::Color ChosenTabColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color OtherTabColor{0.42f, 0.42f, 0.55f, 1.0f};

    // What the player is told when a name is not taken.
    static constexpr const char* EmptyNameMessage = "Type a name first";
    static constexpr const char* BlankNameMessage = "A name needs more than spaces";
    static constexpr const char* LongNameMessage = "Names have 12 characters at most";

    // True after the first successful load since the current scene started; the scenes set it
    // to false when they start.
    static inline bool HasLoadedLeaderboardOnce = false;
    // The longest name the player can type: the longest a stored name may be, so a name read
    // back is never cut.
    static constexpr int32_t limitedNameCharacters = SavedDataLimits::UserNameCharacters;
    // Rows shown at most.
    static inline int32_t maximumScorePanels = 10;

    // The medals of ranks 1, 2 and 3.
    void SetTopSprites(std::array<engine::SpritePtr, 3> topSprites) { _topSprites = std::move(topSprites); }

    // Called when the pop-up opens: the all-time board, from the stored data at once, then
    // (signed in) a fresh load.
    void Init(BaseScene& parentScene) override;
    // A tab: the rows and own row of that window, loaded afresh. Signed out, with a service
    // that keeps only the all-time board, or for the window on show, nothing changes.
    void ShowWindow(sdk::games::LeaderboardTimeSpan timeSpan);
    [[nodiscard]] sdk::games::LeaderboardTimeSpan ShownWindow() const { return _window; }
    // The own row's caption for a window: "Your best", "Your best this week", "Your best today".
    [[nodiscard]] static std::string OwnCaptionText(sdk::games::LeaderboardTimeSpan timeSpan);
    // The offline line for a page fetched at `fetched`, read at `now` (both local time): "Offline
    // - as of 14:05", the day and month added when it was not fetched today; plain "Offline"
    // without a time.
    [[nodiscard]] static std::string OfflineLineText(const std::optional<std::tm>& fetched,
                                                     const std::tm& now);
    // The same for fetchedAt (seconds since 1970, UTC, 0 for unknown) in this device's time zone.
    [[nodiscard]] static std::string OfflineLineText(int64_t fetchedAt);
    // [Tools and tests] The wall clock (seconds since 1970) "today" is read from; unset: the
    // system's.
    static inline std::function<int64_t()> wallClock;
    // The rename button: the typed name, cleaned (PlayerName::Clean), becomes the player's name,
    // in the saved data and, signed in, on the leaderboard's rows, and the field is emptied for
    // the next one. An empty field, or one with nothing left to show once cleaned, changes
    // nothing and says why.
    void Rename();
    // The counter's text for a field holding `text`: "12 left" down to "0 left", in characters.
    [[nodiscard]] static std::string CharactersLeftText(const std::string& text);
    // The message on show, empty when none is.
    [[nodiscard]] std::string ShownMessage() const;
    void LoadDefaultData();
    void OnLoadLeaderboardSucceeded(UserScoreManager userScoreManager);
    void OnLoadLeaderboardFailed();

protected:
    void Awake() override;
    // The tabs follow what the service is found to offer, also while the pop-up is open.
    void Update() override;

private:
    // Idempotent: a pop-up made inactive is first awoken by its Open, after its Init.
    void FindParts();
    void UpdateLocalUserScoreData(const UserScore& userScore);
    void UpdateInternetUserScoreData(engine::SceneObject& row, const UserScore& userScore,
                                     const UserScore& localUserScore);
    void ShowMedalRankAndScore(engine::SceneObject& row, const UserScore& userScore);
    // The field's text changed: the counter follows and a message goes.
    void OnNameEdited(const std::string& text);
    void ShowMessage(const std::string& message);
    void HideMessage();
    // The tabs shown or hidden, the chosen one drawn as chosen.
    void UpdateTabs();
    void ShowOfflineLine(bool offline, int64_t fetchedAt);
    void ShowOwnCaption();

    engine::Handle<engine::InputField> _nameInputField;
    engine::Handle<engine::Text> _userNameText;
    engine::Handle<engine::Text> _nameCounter;
    engine::Handle<engine::Text> _nameMessage;
    engine::Handle<engine::SceneObject> _loadingPanel;
    engine::Handle<engine::SceneObject> _localScorePanel;
    std::vector<engine::Handle<engine::SceneObject>> _internetScorePanels;
    engine::Handle<engine::SceneObject> _windowTabs;
    // All time, this week, today.
    std::array<engine::Handle<engine::SceneObject>, 3> _tabs;
    engine::Handle<engine::Text> _ownCaption;
    engine::Handle<engine::Text> _offlineText;
    sdk::games::LeaderboardTimeSpan _window = sdk::games::LeaderboardTimeSpan::AllTime;
    std::array<engine::SpritePtr, 3> _topSprites;
    bool _partsFound = false;
    bool _buttonsHooked = false;
};
