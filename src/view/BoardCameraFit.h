// Keeps the board in view whatever the window's shape: sets its camera's size and place every
// frame so the whole board shows with a margin, and room above it for the title.
#pragma once

#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"

class BoardCameraFit final : public engine::Behaviour<BoardCameraFit> {
public:
    // World units: the board's centre and size, the margin kept on every side, and the room
    // kept free above the board's top edge.
    engine::Vector2 boardCenter{};
    engine::Vector2 boardSize{1.0f, 1.0f};
    float margin = 0.4f;
    float roomAbove = 0.0f;

    BoardCameraFit() = default;
    BoardCameraFit(engine::Vector2 center, engine::Vector2 size, float marginAround, float room)
        : boardCenter(center), boardSize(size), margin(marginAround), roomAbove(room) {}

    // Fits the camera on this object now (Update does it every frame).
    void Fit();
    // Half the view's height, in world units, that Fit gives a camera of this aspect (width over
    // height): what the art's pixels per unit are worked out from before the scene exists.
    [[nodiscard]] static float OrthographicSize(engine::Vector2 boardSize, float margin, float roomAbove,
                                                float aspect);

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
};
