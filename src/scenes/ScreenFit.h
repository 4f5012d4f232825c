// Keeps the camera's fit and the interface's scale right when the window changes shape: the
// board's width always shows, and the interface grows and shrinks with the world.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Canvas.h"

#include <vector>

class CameraManager;

// On the camera's object, next to its CameraManager. Each frame whose screen differs from the
// last one fitted, the camera takes the manager's size for the new aspect (CameraManager itself
// fits once, at the scene's first frame), and each canvas matches the screen's width on screens
// narrower than the manager's desired ratio and its height otherwise, as the camera does; so one
// canvas unit stays the same piece of the world at every shape, from 3:4 to 9:21, and the scene
// data can place the interface around the board in canvas units.
class ScreenFit final : public engine::Behaviour<ScreenFit> {
public:
    // Scene data: the canvases to keep in step with the camera.
    void AddCanvas(engine::Canvas& canvas) { _canvases.emplace_back(&canvas); }

protected:
    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();

    std::vector<engine::Handle<engine::Canvas>> _canvases;
    float _fittedAspect = -1.0f;
};
