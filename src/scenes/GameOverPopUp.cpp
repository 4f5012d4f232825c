// The game-over pop-up.
#include "scenes/GameOverPopUp.h"

#include "scenes/GameScene.h"

#include "audio/SoundManager.h"
#include "generation/BlockTypeConcrete.h"
#include "interpolation/LerpUtil.h"
#include "services/AdmobController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Tween.h"

namespace {

// The ticking score sound repeats this often while the counts run, in seconds.
constexpr float ScoreTickInterval = 0.1f;

std::string Trimmed(const std::string& text) {
    constexpr const char* WhiteSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

} // namespace

void GameOverPopUp::UpdateData(int64_t score, int64_t bestScore) {
    engine::SceneObject* replay = _replayButton.Get();
    if (replay != nullptr) {
        if (auto* animator = replay->GetComponent<engine::Animator>()) {
            animator->SetEnabled(false);
        }
        replay->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    }
    // A speed of 0 (or less) would never end the counts: they end at once instead.
    const float duration = _scoreTextTransformingSpeed > 0.0f ? 1.0f / _scoreTextTransformingSpeed : 0.0f;
    if (score != 0 || bestScore != 0) {
        StartRoutine(LerpUtil::PlaySFXMusicInDuration(SoundManager::Instance().scoreUpdateSFXClip, duration,
                                                      ScoreTickInterval));
    }
    const float speed = duration > 0.0f ? _scoreTextTransformingSpeed : 1.0e6f;
    if (engine::Text* label = _scoreText.Get()) {
        StartRoutine(LerpUtil::TransformText(*label, 0, score, "", speed));
    }
    if (engine::Text* label = _bestScoreText.Get()) {
        StartRoutine(LerpUtil::TransformText(*label, 0, bestScore, "", speed));
    }
    engine::Tween::DelayedCall(*this, duration, [this] {
        if (engine::SceneObject* button = _replayButton.Get()) {
            const engine::Handle<engine::SceneObject> grown = button;
            engine::Tween::ScaleTo(*button, {1.0f, 1.0f, 1.0f}, _replayButtonScalingUpTime)
                .OnComplete([grown] {
                    if (engine::SceneObject* object = grown.Get()) {
                        if (auto* animator = object->GetComponent<engine::Animator>()) {
                            animator->SetEnabled(true);
                        }
                    }
                });
        }
        // As the button starts to grow, not when it has grown.
        AdmobController::Instance().ShowInterstialAd();
    });
}

void GameOverPopUp::ReplayGame() { BlockTypeConcrete::Reset(); }

void GameOverPopUp::OpenRankPopUp() {
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.Get())) {
        scene->OpenRankPopUp();
    }
}

void GameOverPopUp::Rate() { engine::Application::OpenURL(Trimmed(_appRateLink)); }
