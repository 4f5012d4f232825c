// The continue offer on a full board: watch a rewarded video to play on, or lose when the
// count-down runs out or the player declines.
#pragma once

#include "framework/PopUp.h"

#include "engine/base/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Text.h"

#include <cstdint>

class AskContinueGamePopUp final : public engine::Behaviour<AskContinueGamePopUp, PopUp> {
public:
    // Seconds between the count-down showing 0 and giving up.
    static inline float openGameOverPopUpDelayTime = 0.5f;

    // [Scene data] Seconds of the count-down, and the two labels.
    int32_t _timeCount = 5;
    engine::Handle<engine::Text> _countTimeText;
    engine::Handle<engine::Text> _scoreText;

    // Shows the game's score and starts the count-down.
    void UpdateData(int64_t score);
    // The decline button, and the count-down's end: the game is lost.
    void AcceptToLose();
    // The watch button: the rewarded video; what follows is the ads controller's.
    void WatchAds();

private:
    // Shows _timeCount at once, one less for every full second of frame time (the excess of a
    // second dropped), and gives up openGameOverPopUpDelayTime after showing 0.
    engine::Routine CountDown();
};
