// The score and level pieces of a game scene, built as the scene data builds them, on the
// headless engine with a recording settings store and a sound manager with named clips.
#pragma once

#include "audio/SoundManager.h"
#include "bus/EventManager.h"
#include "persistence/PlayerPrefsManager.h"
#include "persistence/XMLHelper.h"
#include "platform/headless/HeadlessEngine.h"
#include "scoring/BestScore.h"
#include "scoring/LevelExpBar.h"
#include "scoring/LevelExpManager.h"
#include "scoring/LevelExpPercentage.h"
#include "scoring/LevelUp.h"
#include "scoring/PopUpCombo.h"
#include "scoring/PopUpScore.h"
#include "scoring/Score.h"
#include "scoring/ScoreManager.h"
#include "support/RecordingSettingsStore.h"
#include "support/SavedDataTestSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "engine/storage/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scoring_test {

inline engine::AudioClipPtr MakeClip(std::string name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(engine::AudioClip::SampleRate / 10, 0.1f); // 0.1 s
    return clip;
}

// The pop-up colour of wave n is entry n - 1: tell them apart by their red channel.
inline engine::Color WaveColor(int32_t wave) { return {0.1f * static_cast<float>(wave), 0.5f, 0.5f, 1.0f}; }

class ScoringScene : public testing::Test {
protected:
    ScoringScene() { engine::Settings::SetStore(settings); }

    // A record stored before the scene is built, as a returning player's.
    void StoreRecord(int64_t bestScore, int32_t level) {
        settings->SetString(
            PlayerPrefsManager::dataKey,
            XMLHelper::Encrypt(XMLHelper::Serialize(MakeRecord(true, true, bestScore, "You", -1, level))));
    }

    // The pieces in the scene data's order (labels first, then the three ClearRows handlers:
    // ScoreManager, PopUpCombo, LevelExpManager), then one frame so that every Start has run.
    void Build() {
        using engine::SceneObject;
        SceneObject* soundObject = SceneObject::Create("SoundManager");
        SoundManager* sound = soundObject->AddComponent<SoundManager>();
        sound->reachHighScoreSFXClip = MakeClip("newBest");
        sound->levelUpSFXClip = MakeClip("levelUp");
        for (int wave = 2; wave <= 6; ++wave) {
            sound->blocksCombosSpeakingSFXClips.push_back(MakeClip("call" + std::to_string(wave)));
        }

        score = Label<UI::Score>("Score", "?");
        bestScore = Label<UI::BestScore>("BestScore", "?");
        bestScore->canUseServices = [this] { return signedIn; };
        bestScore->postToLeaderboard = [this](int64_t posted) { this->posted.push_back(posted); };
        popUpScore = Label<UI::PopUpScore>("PopUpScore", "");
        std::vector<engine::Color> colors;
        for (int wave = 1; wave <= 6; ++wave) {
            colors.push_back(WaveColor(wave));
        }
        popUpScore->SetPopUpScoreTextColors(colors);
        levelUp = Label<UI::LevelUp>("Level", "?");
        levelUp->SetLevelUpEffectDuration(0.4f);
        levelExpPercentage = Label<UI::LevelExpPercentage>("LevelPercentage", "?");
        SceneObject* barObject = SceneObject::Create("LevelBar");
        barImage = barObject->AddComponent<engine::UIImage>();
        barImage->type = engine::ImageType::Filled;
        barImage->SetFillAmount(0.5f);
        levelExpBar = barObject->AddComponent<UI::LevelExpBar>();

        manager = SceneObject::Create("ScoreManager")->AddComponent<UI::ScoreManager>();
        manager->SetScore(score);
        manager->SetBestScore(bestScore);
        manager->SetPopUpScore(popUpScore);

        SceneObject* comboObject = SceneObject::Create("PopUpCombo");
        std::vector<SceneObject*> effects;
        for (int wave = 2; wave <= 6; ++wave) {
            SceneObject* badge = SceneObject::Create("Combo" + std::to_string(wave), comboObject);
            badge->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
            badge->SetActive(false);
            effects.push_back(badge);
            badges.push_back(badge);
        }
        popUpCombo = comboObject->AddComponent<UI::PopUpCombo>();
        popUpCombo->SetPopUpComboEffects(effects);

        levelExpManager = SceneObject::Create("LevelExpManager")->AddComponent<UI::LevelExpManager>();
        levelExpManager->SetLevelUp(levelUp);
        levelExpManager->SetLevelExpBar(levelExpBar);
        levelExpManager->SetLevelExpPercentage(levelExpPercentage);
        // A resumed game's start, as the game scene's data hands it over.
        if (resumedScore) {
            manager->SetStartingScoreQuery([score = *resumedScore] { return score; });
        }
        if (resumedProgress) {
            levelExpManager->SetStartingProgressQuery(
                [progress = *resumedProgress]() -> std::optional<rules::LevelProgress> { return progress; });
        }

        headless.StepFrame();
        headless.GetAudio().Clear();
        writesAtStart = settings->writes.size();
    }

    // What the turn loop publishes for one wave.
    static void ClearRows(int32_t clearRows, int32_t combosCount) {
        EventManager::Invoke(GameEventType::ClearRows, clearRows, combosCount);
    }

    // Enough frames for any count-up, fill or pop-up to end.
    void Settle() { headless.StepSeconds(1.5); }

    // Set before Build: the score and the level progress a resumed game starts from.
    std::optional<int64_t> resumedScore;
    std::optional<rules::LevelProgress> resumedProgress;

public:
    [[nodiscard]] static std::string TextOf(const engine::Component* piece) {
        return piece->GetComponent<engine::Text>()->text;
    }

protected:
    [[nodiscard]] SavedData Stored() const {
        const auto plain = XMLHelper::Decrypt(settings->GetString(PlayerPrefsManager::dataKey));
        const auto record =
            plain ? XMLHelper::Deserialize<SavedData>(*plain.value) : DecodeResult<SavedData>{};
        return record ? *record.value : SavedData{};
    }
    [[nodiscard]] size_t StoresSinceStart() const { return settings->writes.size() - writesAtStart; }
    [[nodiscard]] std::vector<std::string> Played() { return headless.GetAudio().StartedClips(); }

    const ScopedEnvironment _defaultPassphrase{XMLHelper::PassphraseVariable, nullptr};
    engine::HeadlessEngine headless;
    std::shared_ptr<RecordingSettingsStore> settings = std::make_shared<RecordingSettingsStore>();
    size_t writesAtStart = 0;
    bool signedIn = true;
    std::vector<int64_t> posted;

    UI::Score* score = nullptr;
    UI::BestScore* bestScore = nullptr;
    UI::PopUpScore* popUpScore = nullptr;
    UI::LevelUp* levelUp = nullptr;
    UI::LevelExpPercentage* levelExpPercentage = nullptr;
    UI::LevelExpBar* levelExpBar = nullptr;
    engine::UIImage* barImage = nullptr;
    UI::ScoreManager* manager = nullptr;
    UI::PopUpCombo* popUpCombo = nullptr;
    UI::LevelExpManager* levelExpManager = nullptr;
    std::vector<engine::SceneObject*> badges;

private:
    // A label object with the piece that drives it; the text says what it read before Start.
    template <class Piece>
    static Piece* Label(const std::string& name, const std::string& text) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->AddComponent<engine::Text>(text);
        return object->AddComponent<Piece>();
    }
};

} // namespace scoring_test
