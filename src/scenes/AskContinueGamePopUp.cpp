// The continue offer.
#include "scenes/AskContinueGamePopUp.h"

#include "bus/EventManager.h"
#include "services/AdmobController.h"

#include "engine/core/Time.h"

#include <string>

void AskContinueGamePopUp::UpdateData(int64_t score) {
    if (engine::Text* label = _scoreText.Get()) {
        label->text = std::to_string(score);
    }
    StartRoutine(CountDown());
}

engine::Routine AskContinueGamePopUp::CountDown() {
    int32_t shown = _timeCount;
    if (engine::Text* label = _countTimeText.Get()) {
        label->text = std::to_string(shown);
    }
    float accumulated = 0.0f;
    while (shown > 0) {
        // The frame the routine starts in counts too.
        accumulated += engine::Time::deltaTime();
        if (accumulated >= 1.0f) {
            --shown;
            accumulated = 0.0f;
            if (engine::Text* label = _countTimeText.Get()) {
                label->text = std::to_string(shown);
            }
            if (shown == 0) {
                break;
            }
        }
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{openGameOverPopUpDelayTime};
    AcceptToLose();
}

// Both answers only while the offer is open: the decline button's delayed action and the
// count-down's end can fall close together, and the game must be lost (or continued) once.
void AskContinueGamePopUp::AcceptToLose() {
    if (!IsOpen()) {
        return;
    }
    EventManager::Publish<GameEventType::GameFail>();
    StopAllRoutines();
    Close();
}

void AskContinueGamePopUp::WatchAds() {
    if (!IsOpen()) {
        return;
    }
    AdmobController::Instance().ShowRewardVideoAd();
    StopAllRoutines();
    Close();
}
