// The timing of a full-screen house advertisement.
#include "sdk/ads/HouseAdCard.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace sdk::ads {

// Timed from the frame the card went up, not from its first Update.
void HouseAdCard::Awake() { _shownAt = engine::Time::unscaledTime(); }

void HouseAdCard::Start() { StartRoutine(Play()); }

engine::Routine HouseAdCard::Play() {
    // Elapsed time from the clock's sum rather than summed frame times, so 2 s at 60 frames per
    // second is exactly 120 frames.
    bool buttonShown = !delayedButton;
    bool videoOver = !progressBar;
    while (!buttonShown || !videoOver) {
        co_await engine::NextFrame{};
        _elapsed = static_cast<float>(engine::Time::unscaledTime() - _shownAt);
        if (!buttonShown && _elapsed >= delayedButtonSeconds) {
            buttonShown = true;
            if (engine::SceneObject* button = delayedButton.Get()) {
                button->SetActive(true);
            }
        }
        if (!videoOver) {
            const float progress = videoSeconds > 0.0f ? std::min(1.0f, _elapsed / videoSeconds) : 1.0f;
            if (engine::UIImage* bar = progressBar.Get()) {
                bar->SetFillAmount(progress);
            }
            if (progress >= 1.0f) {
                videoOver = true;
                // Last: the handler takes the card down, which ends this routine.
                if (onFinished) {
                    const std::function<void()> finished = onFinished;
                    finished();
                }
            }
        }
    }
}

} // namespace sdk::ads
