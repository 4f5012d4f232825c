// The player's touch, turned into a move.
#include "flow/HumanInput.h"

#include "bus/EventManager.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"
#include "view/FocusRing.h"

#include "board/types/BlockDefinition.h"
#include "board/types/BoardDefinition.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A block's squares as a rectangle of the grid: its bottom row, its columns and its height.
struct Extent {
    int32_t row = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;

    [[nodiscard]] float Middle() const { return static_cast<float>(left + right) / 2.0f; }
};

Extent ExtentOf(const Block& block) {
    Extent extent{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                  std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const SquareCoordinate& cell : block.WorldCoordinates()) {
        extent.row = std::min(extent.row, cell.y);
        extent.top = std::max(extent.top, cell.y);
        extent.left = std::min(extent.left, cell.x);
        extent.right = std::max(extent.right, cell.x);
    }
    return extent;
}

enum class Step { Left, Right, Up, Down };

// The block the arrow leads to from `from`: Left and Right the nearest in the same bottom row,
// Up and Down the nearest row that holds a block, and there the block nearest in column; null
// when there is none that way.
BlockPtr Neighbour(const Board& board, const Block& from, Step step) {
    const Extent at = ExtentOf(from);
    BlockPtr best;
    float bestRowDistance = 0.0f;
    float bestColumnDistance = 0.0f;
    for (const BlockPtr& block : board.GetBlocks()) {
        if (block->ID == from.ID) {
            continue;
        }
        const Extent other = ExtentOf(*block);
        float rowDistance = 0.0f;
        float columnDistance = 0.0f;
        switch (step) {
        case Step::Left:
        case Step::Right:
            if (other.row != at.row || (step == Step::Left ? other.left >= at.left : other.left <= at.left)) {
                continue;
            }
            columnDistance = static_cast<float>(std::abs(other.left - at.left));
            break;
        case Step::Up:
        case Step::Down:
            if (step == Step::Up ? other.row <= at.row : other.row >= at.row) {
                continue;
            }
            rowDistance = static_cast<float>(std::abs(other.row - at.row));
            columnDistance = std::abs(other.Middle() - at.Middle());
            break;
        }
        if (!best || rowDistance < bestRowDistance ||
            (rowDistance == bestRowDistance && columnDistance < bestColumnDistance)) {
            best = block;
            bestRowDistance = rowDistance;
            bestColumnDistance = columnDistance;
        }
    }
    return best;
}

bool OnBoard(const Board& board, const Block& block) {
    return std::any_of(board.GetBlocks().begin(), board.GetBlocks().end(),
                       [&](const BlockPtr& each) { return each->ID == block.ID; });
}

[[nodiscard]] engine::Vector2 ViewPosition(const BlockGUI& view) {
    const engine::Vector3 at = view.GetTransform().GetPosition();
    return {at.x, at.y};
}

[[nodiscard]] bool Pressed(engine::Key key) { return engine::Input::GetKeyDownOrRepeat(key); }

} // namespace

bool HumanInput::PointerWorldPosition(engine::Vector2& position) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return false;
    }
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    position = {world.x, world.y};
    return true;
}

BlockPtr HumanInput::GetDraggedBlock(const Board& gameBoard, const Board& /*spawningBoard*/) {
    if (engine::Input::GetMouseButtonDown(0)) {
        // The pointer takes over: the keys' choice is dropped.
        PutBack();
        _keyActive = false;
        HideRing();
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
        return nullptr;
    }
    if (_hasMouseButtonDown) {
        return nullptr;
    }
    return PollKeys(gameBoard);
}

BlockPtr HumanInput::PollKeys(const Board& gameBoard) {
    const bool left = Pressed(engine::Key::Left);
    const bool right = Pressed(engine::Key::Right);
    const bool up = Pressed(engine::Key::Up);
    const bool down = Pressed(engine::Key::Down);
    const bool drop =
        engine::Input::GetKeyDown(engine::Key::Enter) || engine::Input::GetKeyDown(engine::Key::Space);
    if (!_keyActive && !(left || right || up || down || drop)) {
        return nullptr;
    }
    const bool wasActive = _keyActive;
    _keyActive = true;
    BlockGUI* view = ValidFocus(gameBoard);
    if (view == nullptr) {
        HideRing();
        return nullptr;
    }
    if (!wasActive) {
        // The first key only shows where the focus is.
        ShowRing(*view);
        return nullptr;
    }
    if (_keyLifted) {
        // A lifted block counts as a held one: no suggestion while it is up.
        EventManager::Publish<GameEventType::HideBlockSuggestion>();
        if (left != right) {
            const float step =
                left ? -BoardDefinition::DistanceBetweenSquares : BoardDefinition::DistanceBetweenSquares;
            const engine::Vector2 at = ViewPosition(*view);
            // One square further than the view stands: the drag counts exactly one column, and
            // stops at the end of the block's range as a finger would.
            view->MoveByMouse({at.x + step, at.y});
        } else if (up || down) {
            PutBack();
        } else if (drop) {
            _keyLifted = false;
            if (view->UnSelected()) {
                HideRing();
                return view->OwnerBlock();
            }
        }
        ShowRing(*view);
        return nullptr;
    }
    if (drop) {
        EventManager::Publish<GameEventType::HideBlockSuggestion>();
        view->Selected();
        _keyLifted = true;
        // The hint over the block's own columns, as it will show while it slides.
        view->MoveByMouse(ViewPosition(*view));
    } else if (left || right || up || down) {
        const Step step = left ? Step::Left : right ? Step::Right : up ? Step::Up : Step::Down;
        if (const BlockPtr next = Neighbour(gameBoard, *view->OwnerBlock(), step)) {
            if (const BoardGUI* board = engine::FindObjectOfType<BoardGUI>()) {
                if (BlockGUI* nextView = board->FindBlockGUI(*next)) {
                    _keyFocus = nextView;
                    view = nextView;
                }
            }
        }
    }
    ShowRing(*view);
    return nullptr;
}

BlockGUI* HumanInput::ValidFocus(const Board& gameBoard) {
    BlockGUI* view = _keyFocus.Get();
    if (view != nullptr && view->GetSceneObject()->ActiveInHierarchy() && view->IsDraggable() &&
        view->OwnerBlock() && OnBoard(gameBoard, *view->OwnerBlock())) {
        return view;
    }
    _keyFocus = nullptr;
    _keyLifted = false;
    const BoardGUI* board = engine::FindObjectOfType<BoardGUI>();
    if (board == nullptr) {
        return nullptr;
    }
    // The block nearest to where the ring was; at first the bottom row's leftmost block.
    BlockPtr nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const BlockPtr& block : gameBoard.GetBlocks()) {
        // Measured to the block's lower-left square, so the first choice is the bottom row's
        // leftmost block (the ring starts at the board's corner).
        const Extent extent = ExtentOf(*block);
        const WorldVector at = BoardDefinition::SquarePosition({extent.row, extent.left});
        const float dx = at.x - _ringCenter.x;
        const float dy = at.y - _ringCenter.y;
        const float distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearest = block;
            nearestDistance = distance;
        }
    }
    if (nearest) {
        _keyFocus = board->FindBlockGUI(*nearest);
    }
    return _keyFocus.Get();
}

FocusRing* HumanInput::Ring() {
    if (!_ring) {
        _ring = engine::FindObjectOfType<FocusRing>(true);
    }
    return _ring.Get();
}

void HumanInput::ShowRing(const BlockGUI& view) {
    const BlockPtr& block = view.OwnerBlock();
    FocusRing* ring = Ring();
    if (!block || ring == nullptr) {
        return;
    }
    const Extent extent = ExtentOf(*block);
    const WorldVector low = BoardDefinition::SquarePosition({extent.row, extent.left});
    const WorldVector high = BoardDefinition::SquarePosition({extent.top, extent.right});
    // The ring follows the view: while it slides, and while it falls into place.
    const WorldVector rest = block->WorldPosition();
    const engine::Vector2 shift = ViewPosition(view) - engine::Vector2{rest.x, rest.y};
    constexpr float Square = BoardDefinition::DistanceBetweenSquares;
    constexpr float Gap = Square - 1.0f; // between two blocks' squares
    _ringCenter = {(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f};
    ring->Show(_ringCenter + shift, {static_cast<float>(extent.right - extent.left + 1) * Square - Gap,
                                     static_cast<float>(extent.top - extent.row + 1) * Square - Gap});
}

void HumanInput::HideRing() {
    if (FocusRing* ring = Ring()) {
        ring->Hide();
    }
}

void HumanInput::PutBack() {
    if (!_keyLifted) {
        return;
    }
    _keyLifted = false;
    if (BlockGUI* view = _keyFocus.Get()) {
        (void)view->UnSelected();
    }
}
