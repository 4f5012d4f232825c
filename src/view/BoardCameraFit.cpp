// Fits the camera to the board.
#include "view/BoardCameraFit.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

#include <algorithm>

float BoardCameraFit::OrthographicSize(engine::Vector2 boardSize, float margin, float roomAbove,
                                       float aspect) {
    // The view must hold the board and its margins across, and the board, its margins and the
    // room above it from top to bottom; the tighter of the two sets the size.
    const float height = boardSize.y + 2.0f * margin + roomAbove;
    const float widthAsHeight = (boardSize.x + 2.0f * margin) / std::max(aspect, 0.01f);
    return std::max(height, widthAsHeight) / 2.0f;
}

void BoardCameraFit::Fit() {
    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr) {
        return;
    }
    camera->orthographicSize = OrthographicSize(boardSize, margin, roomAbove, camera->aspect());
    // Centred on the board and its room, so any spare height is shared above and below.
    const engine::Vector3 at = GetTransform().GetPosition();
    GetTransform().SetPosition({boardCenter.x, boardCenter.y + roomAbove / 2.0f, at.z});
}
