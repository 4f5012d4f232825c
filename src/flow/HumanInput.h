// The player's move source: press on a block view, drag it along its row, let go in another column.
#pragma once

#include "flow/GameInput.h"

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"

class BlockGUI;

// Polled once per frame by the turn loop while it waits for a move and the game is playing.
// The view under the finger does the dragging (clamping and counting columns); this only finds
// it, feeds it the finger's place and tells it when the finger is lifted.
class HumanInput final : public GameInput {
public:
    HumanInput() = default;

    [[nodiscard]] bool IsAIInput() const override { return false; }
    // The released block with its counted columns in DraggingSquaresCount, only in the frame
    // the finger lifts from a block dragged to another column; null in every other frame. The
    // boards are not read.
    [[nodiscard]] BlockPtr GetDraggedBlock(const Board& gameBoard, const Board& spawningBoard) override;

    // [Inspection, for tests]
    [[nodiscard]] BlockGUI* CurrentSelectedBlockGUI() const { return _currentSelectedBlockGUI.Get(); }
    [[nodiscard]] bool HasMouseButtonDown() const { return _hasMouseButtonDown; }

private:
    struct Ray2D {
        engine::Vector2 origin{};
        engine::Vector2 direction{};
    };

    // The primary pointer through the main camera, x and y; false without a camera.
    [[nodiscard]] static bool PointerWorldPosition(engine::Vector2& position);

    Ray2D _ray;
    engine::Vector2 _touchOffset{};
    engine::Vector2 _lastTouchPosition{};
    engine::Vector2 _currentTouchPosition{};
    engine::Handle<BlockGUI> _currentSelectedBlockGUI;
    bool _hasMouseButtonDown = false;
};
