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
#include <string>

namespace {

enum RowPart : std::size_t { Medal = 0, RankLabel = 1, NameLabel = 2, ScoreLabel = 3, PartCount = 4 };

engine::Text* RowText(const engine::SceneObject& row, RowPart part) {
    const engine::SceneObject* child = row.GetChild(part);
    return child != nullptr ? child->GetComponent<engine::Text>() : nullptr;
}

SavedData& Saved() { return PlayerPrefsManager::Instance().savedData(); }

// Ranks start at 1; the stored -1 of a player never ranked is no position to show, so the label
// shows a dash instead of a number that reads like one.
std::string RankText(int32_t rank) { return rank >= 1 ? std::to_string(rank) : "-"; }

} // namespace

void RankPopUp::Awake() { FindParts(); }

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
        _loadingPanel = self->FindInChildren(LoadingPanelName);
        _localScorePanel = self->FindInChildren(LocalScorePanelName);
        if (engine::SceneObject* rows = self->FindInChildren(InternetScorePanelsName)) {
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
    }
}

void RankPopUp::Init(BaseScene& parentScene) {
    PopUp::Init(parentScene);
    FindParts();
    if (engine::InputField* field = _nameInputField.Get()) {
        field->SetCharacterLimit(limitedNameCharacters);
        OnNameEdited(field->GetText());
    }
    HideMessage();
    LoadDefaultData();
    // The name label shows the stored name from the start, not only after a rename.
    if (engine::Text* name = _userNameText.Get()) {
        name->text = Saved().UserName();
    }
    GoogleServicesController& services = GoogleServicesController::Instance();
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
    if (!HasLoadedLeaderboardOnce) {
        if (engine::SceneObject* loading = _loadingPanel.Get()) {
            loading->SetActive(true);
        }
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
    UpdateLocalUserScoreData(UserScore("", saved.UserName(), saved.BestScore(), saved.Rank()));
}

void RankPopUp::ShowMedalRankAndScore(engine::SceneObject& row, const UserScore& userScore) {
    if (engine::SceneObject* medalObject = row.GetChild(Medal)) {
        if (auto* medal = medalObject->GetComponent<engine::UIImage>()) {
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
    if (row == nullptr || row->GetChildCount() < PartCount) {
        return;
    }
    ShowMedalRankAndScore(*row, userScore);
    // The player sees the name they chose, whatever the entry holds.
    if (engine::Text* name = RowText(*row, NameLabel)) {
        name->text = Saved().UserName();
    }
    row->SetActive(true);
    Saved().SetRank(userScore.rank);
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
    if (name != nullptr && userScore.id == localUserScore.id) {
        name->text = Saved().UserName();
    }
}

void RankPopUp::OnLoadLeaderboardSucceeded(UserScoreManager userScoreManager) {
    UpdateLocalUserScoreData(userScoreManager.localUserScore);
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
    if (!HasLoadedLeaderboardOnce) {
        if (engine::SceneObject* loading = _loadingPanel.Get()) {
            loading->SetActive(false);
        }
    }
    HasLoadedLeaderboardOnce = true;
}

void RankPopUp::OnLoadLeaderboardFailed() {
    if (engine::SceneObject* loading = _loadingPanel.Get()) {
        loading->SetActive(false);
    }
}

static_assert(RankPopUp::limitedNameCharacters == 12, "LongNameMessage names the limit");

std::string RankPopUp::CharactersLeftText(const std::string& text) {
    const auto used = static_cast<int64_t>(engine::InputField::CountCharacters(text));
    return std::to_string(std::max<int64_t>(limitedNameCharacters - used, 0)) + " left";
}

void RankPopUp::OnNameEdited(const std::string& text) {
    if (engine::Text* counter = _nameCounter.Get()) {
        counter->text = CharactersLeftText(text);
    }
    HideMessage();
}

void RankPopUp::ShowMessage(const std::string& message) {
    engine::Text* label = _nameMessage.Get();
    if (label == nullptr) {
        return;
    }
    label->text = message;
    label->GetSceneObject()->SetActive(true);
    if (engine::Text* name = _userNameText.Get()) {
        name->GetSceneObject()->SetActive(false);
    }
}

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
        ShowMessage(typed.empty() ? EmptyNameMessage : BlankNameMessage);
        return;
    }
    // Emptied for the next name; the new one shows above it.
    field->SetText("");
    if (engine::Text* label = _userNameText.Get()) {
        label->text = name;
    }
    Saved().SetUserName(name);
    GoogleServicesController& services = GoogleServicesController::Instance();
    if (services.CanUseServices()) {
        // The service renames the player's rows before the load that redraws them.
        services.PostPlayerName();
        services.LoadLeaderBoard();
    }
}
