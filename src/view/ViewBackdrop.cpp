// Covers the camera's view with the backdrop sprite.
#include "view/ViewBackdrop.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

// Centres the object on the main camera in x and y, keeping its own z, and scales it uniformly to
// fill the orthographic view.
void ViewBackdrop::Cover() {
    const engine::Camera* camera = engine::Camera::main();
    const auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (camera == nullptr || renderer == nullptr || !renderer->sprite) {
        return;
    }
    const engine::Vector2 sprite = renderer->sprite->GetWorldSize();
    if (sprite.x <= 0.0f || sprite.y <= 0.0f) {
        return;
    }
    const float viewHeight = 2.0f * camera->orthographicSize;
    const float viewWidth = viewHeight * camera->aspect();
    // The larger ratio covers both axes: a 16 by 10 view over a 4 by 5 sprite gives max(4, 2) = 4.
    const float scale = std::max(viewWidth / sprite.x, viewHeight / sprite.y);
    const engine::Vector3 eye = camera->GetTransform().GetPosition();
    GetTransform().SetPosition({eye.x, eye.y, GetTransform().GetPosition().z});
    GetTransform().SetLocalScale({scale, scale, 1.0f});
}
