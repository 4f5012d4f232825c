// The camera's fit and the canvases' scale, following the window.
#include "scenes/ScreenFit.h"

#include "view/CameraManager.h"

#include "engine/render/Camera.h"

void ScreenFit::Fit() {
    auto* manager = GetComponent<CameraManager>();
    auto* camera = GetComponent<engine::Camera>();
    if (manager == nullptr || camera == nullptr) {
        return;
    }
    const float aspect = camera->aspect();
    // A minimised window has no shape: keep the last fit.
    if (aspect <= 0.0f || aspect == _fittedAspect) {
        return;
    }
    _fittedAspect = aspect;
    camera->orthographicSize = manager->OrthographicSizeFor(aspect);
    const float match = aspect < manager->_desiredAspectRatio ? 0.0f : 1.0f;
    for (const engine::Handle<engine::Canvas>& canvas : _canvases) {
        if (engine::Canvas* each = canvas.Get()) {
            each->matchWidthOrHeight = match;
        }
    }
}
