// A sprite that covers the whole view of the main camera behind everything, scaled to fill the
// view while keeping its own shape (the overflow is cut off at the edges).
#pragma once

#include "engine/core/Behaviour.h"

class ViewBackdrop final : public engine::Behaviour<ViewBackdrop> {
public:
    // Places and scales this object's sprite renderer over the main camera's view now (Update
    // does it every frame, after the cameras of earlier objects have moved).
    void Cover();

protected:
    void OnEnable() override { Cover(); }
    void Update() override { Cover(); }
};
