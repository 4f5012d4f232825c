// The camera fit and the shake front.
#include "view/CameraManager.h"

#include "engine/core/SceneObject.h"

float CameraManager::OrthographicSizeFor(float aspect) const {
    // A window of no width (minimised) has no shape to fit: keep the default, never divide by 0.
    if (aspect > 0.0f && aspect < _desiredAspectRatio) {
        return _desiredAspectRatio * _defaultOrthographicSize / aspect;
    }
    return _defaultOrthographicSize;
}

void CameraManager::StartShaking() {
    if (CameraShaking* shaking = _cameraShaking.Get()) {
        shaking->StartShake(true);
    }
}

void CameraManager::StopShaking() {
    if (CameraShaking* shaking = _cameraShaking.Get()) {
        shaking->StopShaking();
    }
}

void CameraManager::Awake() {
    Singleton<CameraManager>::Awake();
    _camera = GetComponent<engine::Camera>();
    _cameraShaking = GetComponent<CameraShaking>();
}

void CameraManager::Start() {
    // Components added after this one are found here too.
    if (!_camera) {
        _camera = GetComponent<engine::Camera>();
    }
    if (!_cameraShaking) {
        _cameraShaking = GetComponent<CameraShaking>();
    }
    if (engine::Camera* camera = _camera.Get()) {
        camera->orthographicSize = OrthographicSizeFor(camera->aspect());
    }
}
