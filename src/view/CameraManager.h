// Fits the orthographic camera so the width of a 9:16 screen always shows, once per scene, and
// offers the camera shake to scene objects that bind it.
#pragma once

#include "common/Singleton.h"
#include "engine/base/Handle.h"
#include "engine/render/Camera.h"
#include "view/CameraShaking.h"

// On the camera's object, next to its Camera and CameraShaking. Scene-scoped: it dies with the
// scene, and the next scene's camera fits itself again.
class CameraManager final : public Singleton<CameraManager> {
public:
    // Half the visible height on screens at least as wide as the desired ratio.
    float _defaultOrthographicSize = 6.5f;
    // Width over height: the narrowest screen whose full width stays visible (9:16).
    float _desiredAspectRatio = 0.5625f;

    // Narrower than 9:16: keep the 9:16 width (2 x 6.5 x 0.5625 = 7.3125 units) and show more
    // height. 9:16 or wider: 13 units of height.
    [[nodiscard]] float OrthographicSizeFor(float aspect) const;

    // A strong shake; bound by scene objects (nothing in the game's own logic shakes).
    void StartShaking();
    // Ends any shake and puts the camera back at once.
    void StopShaking();

    [[nodiscard]] engine::Camera* GetCamera() const { return _camera.Get(); }
    [[nodiscard]] CameraShaking* GetCameraShaking() const { return _cameraShaking.Get(); }

protected:
    void Awake() override;
    // The fit runs once, at the first frame of the scene; a later rotation does not refit.
    void Start() override;

private:
    engine::Handle<engine::Camera> _camera;
    engine::Handle<CameraShaking> _cameraShaking;
};
