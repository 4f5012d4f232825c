// The player's touch, turned into a move.
#include "flow/HumanInput.h"

#include "bus/EventManager.h"
#include "view/BlockGUI.h"

#include "board/types/BlockDefinition.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"

bool HumanInput::PointerWorldPosition(engine::Vector2& position) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return false;
    }
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    position = {world.x, world.y};
    return true;
}

BlockPtr HumanInput::GetDraggedBlock(const Board& /*gameBoard*/, const Board& /*spawningBoard*/) {
    if (engine::Input::GetMouseButtonDown(0)) {
        engine::Vector2 pressed{};
        if (!PointerWorldPosition(pressed)) {
            _currentSelectedBlockGUI = nullptr;
            return nullptr;
        }
        _lastTouchPosition = pressed;
        // The forward axis reduced to the plane is zero: the cast returns the collider under p.
        _ray = {pressed, {0.0f, 0.0f}};
        const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
            _ray.origin, _ray.direction, engine::Physics2D::Infinity, BlockDefinition::LayerMaskName);
        BlockGUI* view = hit ? hit.GetSceneObject()->GetComponent<BlockGUI>() : nullptr;
        _currentSelectedBlockGUI = view;
        // Only views of the game board are draggable; the waiting blocks are not.
        if (view != nullptr && view->IsDraggable()) {
            EventManager::Publish<GameEventType::HideBlockSuggestion>();
            view->Selected();
            const engine::Vector3 at = view->GetTransform().GetPosition();
            _touchOffset = engine::Vector2{at.x, at.y} - pressed;
            _hasMouseButtonDown = true;
            return nullptr;
        }
        _currentSelectedBlockGUI = nullptr;
        return nullptr;
    }
    if (engine::Input::GetMouseButton(0) && _hasMouseButtonDown) {
        if (BlockGUI* view = _currentSelectedBlockGUI.Get()) {
            // Every held frame counts as a touch: the suggestion never shows while a block is held.
            EventManager::Publish<GameEventType::HideBlockSuggestion>();
            engine::Vector2 current{};
            if (PointerWorldPosition(current)) {
                _currentTouchPosition = current;
                // Measured from the press, not the last frame: a finger resting away from the
                // press point keeps the view catching up one column per frame.
                if (current.x != _lastTouchPosition.x || current.y != _lastTouchPosition.y) {
                    view->MoveByMouse(current + _touchOffset);
                }
            }
        }
        return nullptr;
    }
    if (engine::Input::GetMouseButtonUp(0) && _hasMouseButtonDown) {
        _hasMouseButtonDown = false;
        BlockGUI* view = _currentSelectedBlockGUI.Get();
        if (view != nullptr && view->UnSelected()) {
            return view->OwnerBlock();
        }
    }
    return nullptr;
}
