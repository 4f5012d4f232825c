// Sets the engine's target frame rate when its scene starts.
#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>

class SetFps final : public engine::Behaviour<SetFps> {
public:
    int32_t fps = 60;

protected:
    void Start() override;
};
