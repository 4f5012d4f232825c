// The scene component that starts a fading change to a named scene; bound to a button's action.
#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"

#include <string>

class SceneTransition final : public engine::Behaviour<SceneTransition> {
public:
    std::string scene = "<Insert the scene name>";
    float duration = 1.0f; // seconds of scaled time: half to cover, half to uncover
    engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};

    void PerformTransition() const;
};
