// On an explosion effect: gives the effect back to its pool a fixed time after it was shown.
#pragma once

#include "engine/core/Behaviour.h"

class AutoKillObjectPool final : public engine::Behaviour<AutoKillObjectPool> {
public:
    // returnPoolDelayTime: seconds of scaled time from PrepareToReturn to the return.
    static inline float returnPoolDelayTime = 1.0f;

    // Schedules the return; it comes whether or not the object is still active, and is dropped
    // only if the object dies first.
    void PrepareToReturn();
};
