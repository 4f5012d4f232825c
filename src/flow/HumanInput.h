// The player's move source: press on a block view, drag it along its row, let go in another column;
// or, without a pointer, the same move made with the arrows and Enter (keyboard or gamepad).
#pragma once

#include "flow/GameInput.h"
#include "view/FocusRing.h"

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"

class BlockGUI;

// Polled once per frame by the turn loop while it waits for a move and the game is playing.
// The view under the finger does the dragging (clamping and counting columns); this only finds
// it, feeds it the finger's place and tells it when the finger is lifted.
//
// Keys (a gamepad's D-pad, stick, A and B arrive as the same keys): the arrows move a focus ring
// from block to block (Left and Right within the row, Up and Down to the next row that holds a
// block); Enter or Space lifts the focused block, as a press on it does; then Left and Right slide
// it a column at a time through the view's own drag (so the landing hint is the drag's), and
// Enter or Space drops it: the release of a drag, the same move for the turn loop. Up or Down puts
// a lifted block back. A press of the pointer hides the ring and puts a lifted block back.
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
    // The block view the keys have chosen (null before the first key), and whether it is lifted.
    [[nodiscard]] BlockGUI* KeyFocus() const { return _keyFocus.Get(); }
    [[nodiscard]] bool IsKeyLifted() const { return _keyLifted; }

private:
    struct Ray2D {
        engine::Vector2 origin{};
        engine::Vector2 direction{};
    };

    // The primary pointer through the main camera, x and y; false without a camera.
    [[nodiscard]] static bool PointerWorldPosition(engine::Vector2& position);

    // The keys' turn of a frame in which no drag holds the pointer.
    [[nodiscard]] BlockPtr PollKeys(const Board& gameBoard);
    // The focused view if it still shows a block of the game board, else the view of the block
    // nearest to where the ring was (null on an empty board).
    [[nodiscard]] BlockGUI* ValidFocus(const Board& gameBoard);
    // The scene's focus ring, found once (null in a scene without one).
    [[nodiscard]] FocusRing* Ring();
    void ShowRing(const BlockGUI& view);
    void HideRing();
    // Puts a block lifted by the keys back where it was.
    void PutBack();

    Ray2D _ray;
    engine::Vector2 _touchOffset{};
    engine::Vector2 _lastTouchPosition{};
    engine::Vector2 _currentTouchPosition{};
    engine::Handle<BlockGUI> _currentSelectedBlockGUI;
    bool _hasMouseButtonDown = false;

    engine::Handle<BlockGUI> _keyFocus;
    engine::Handle<FocusRing> _ring;
    engine::Vector2 _ringCenter{};
    bool _keyActive = false; // a key has been used since the pointer's last press
    bool _keyLifted = false;
};
