// The game-over pop-up.
#include "scenes/GameOverPopUp.h"

#include "scenes/GameScene.h"

#include "audio/SoundManager.h"
#include "generation/BlockTypeConcrete.h"
#include "interpolation/LerpUtil.h"
#include "persistence/GameSettings.h"
#include "services/AdmobController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The ticking score sound repeats this often while the counts run, in seconds.
constexpr float ScoreTickInterval = 0.1f;

// Cuts white space from both ends and keeps what lies between: " a b\n" has its first kept
// character at 1 and its last at 3, so 3 - 1 + 1 = 3 characters remain, "a b". Empty or all-blank
// text gives an empty string, and that early return is what lets the last search below count on
// finding something.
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
    // A growth tween still running from an earlier showing would go on scaling the banner, so it
    // is killed before the banner is hidden. Celebrate shows it again.
    if (engine::SceneObject* banner = _newBestBanner.Get()) {
        (void)engine::Tween::Kill(banner);
        banner->SetActive(false);
    }
    engine::SceneObject* replay = _replayButton.Get();
    if (replay != nullptr) {
        // The animator stays off until the growth tween below completes, so the two never drive
        // the button at once.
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
    // The labels take a speed and the delayed call a duration, so both must describe the same
    // time: 1.2 gives 1 / 1.2, about 0.83 seconds. For a duration of 0 the huge speed stands in,
    // since a speed of 0 would leave the labels unfinished.
    const float speed = duration > 0.0f ? _scoreTextTransformingSpeed : 1.0e6f;
    if (engine::Text* label = _scoreText.Get()) {
        StartRoutine(LerpUtil::TransformText(*label, 0, score, "", speed));
    }
    if (engine::Text* label = _bestScoreText.Get()) {
        StartRoutine(LerpUtil::TransformText(*label, 0, bestScore, "", speed));
    }
    engine::Tween::DelayedCall(*this, duration, [this] {
        if (engine::SceneObject* button = _replayButton.Get()) {
            // The completion runs later, when the button may be gone, so it holds a handle and
            // looks the object up again.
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
        // Started after the interstitial is asked for: Celebrate checks at once whether one is
        // showing, and started earlier it could miss it and play underneath.
        if (_newBest) {
            StartRoutine(Celebrate());
        }
    });
}

// Stays true after the sparks have landed, for as long as the banner is visible, and is false
// while Celebrate still waits for the interstitial.
bool GameOverPopUp::IsCelebrating() const {
    const engine::SceneObject* banner = _newBestBanner.Get();
    return banner != nullptr && banner->ActiveInHierarchy();
}

void GameOverPopUp::SetRanked(bool ranked) {
    if (engine::SceneObject* line = _unrankedLine.Get()) {
        line->SetActive(!ranked);
    }
}

// Reads the line's own flag, as SetRanked left it, whether or not its parents are active;
// IsCelebrating asks about the whole hierarchy.
bool GameOverPopUp::SaysUnranked() const {
    const engine::SceneObject* line = _unrankedLine.Get();
    return line != nullptr && line->ActiveSelf();
}

engine::Routine GameOverPopUp::Celebrate() {
    // Seen, not hidden: the interstitial that opens with it goes first.
    while (AdmobController::HasInstance() && AdmobController::Instance().IsInterstitialShowing()) {
        co_await engine::NextFrame{};
    }
    // Looked up only after the wait, which may have lasted many frames.
    engine::SceneObject* banner = _newBestBanner.Get();
    if (banner == nullptr) {
        co_return;
    }
    banner->SetActive(true);
    // Only width and height grow from 0. OutBack carries the scale a little past 1 before it
    // settles.
    banner->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    engine::Tween::ScaleTo(*banner, {1.0f, 1.0f, 1.0f}, BannerGrowSeconds).SetEase(engine::Ease::OutBack);
    // Reduced motion keeps the ribbon and lets no burst fly from it.
    if (GameSettings::Current().ReducedMotion()) {
        for (const auto& spark : Sparks()) {
            if (engine::SceneObject* object = spark.Get()) {
                object->SetActive(false);
            }
        }
        co_return;
    }
    // The growth tween is not awaited, so the sparks fly while the banner is still growing.
    co_await FlySparks();
}

std::vector<engine::Handle<engine::SceneObject>> GameOverPopUp::Sparks() const {
    std::vector<engine::Handle<engine::SceneObject>> sparks;
    if (engine::SceneObject* banner = _newBestBanner.Get()) {
        for (engine::SceneObject* child : banner->GetChildren()) {
            if (child->GetName() == "Spark") {
                sparks.emplace_back(child);
            }
        }
    }
    return sparks;
}

engine::Routine GameOverPopUp::FlySparks() {
    // The list and its count are fixed for the whole flight: a spark destroyed midway leaves a
    // gap, and the others keep their angles.
    const std::vector<engine::Handle<engine::SceneObject>> sparks = Sparks();
    const size_t count = sparks.size();
    // Evenly round the banner, every other one a little further, so the burst reads as a ring
    // of two lines rather than a circle of dots. No random draw: a burst is the same every time.
    float elapsed = 0.0f;
    while (elapsed <= SparkSeconds) {
        const float t = elapsed / SparkSeconds;
        // Fast at first, slowing to a stop: at t = 0.5 this is 0.75, so even sparks are 420 * 0.75
        // = 315 units out along the angle and odd ones 220.5, at half opacity.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        for (size_t i = 0; i < count; ++i) {
            engine::SceneObject* spark = sparks[i].Get();
            if (spark == nullptr) {
                continue;
            }
            const float angle =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
            const float reach = SparkReach * (i % 2 == 0 ? 1.0f : 0.7f) * eased;
            if (auto* rect = spark->GetComponent<engine::RectTransform>()) {
                // Wider than tall, as the banner is.
                rect->anchoredPosition = {std::cos(angle) * reach, std::sin(angle) * reach * 0.55f};
            }
            if (auto* image = spark->GetComponent<engine::UIImage>()) {
                image->color.a = 1.0f - t;
            }
            // Shown only once placed and coloured, so the first frame never draws a spark where an
            // earlier burst left it.
            spark->SetActive(true);
        }
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // The last step drawn usually falls short of t = 1, which leaves the sparks faintly visible,
    // so they are switched off outright.
    for (const auto& spark : sparks) {
        if (engine::SceneObject* object = spark.Get()) {
            object->SetActive(false);
        }
    }
}

void GameOverPopUp::ReplayGame() { BlockTypeConcrete::Reset(); }

void GameOverPopUp::OpenRankPopUp() {
    // Does nothing when the parent scene is gone or is not a game scene.
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.Get())) {
        scene->OpenRankPopUp();
    }
}

void GameOverPopUp::Rate() { engine::Application::OpenURL(Trimmed(_appRateLink)); }
