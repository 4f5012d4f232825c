// The on-screen object of one block: its sprite, its moves, the drag that follows the finger
// and counts squares, the suggestion swing, and the flash, explode, delete and break looks.
#pragma once

#include "bus/Callback.h"

#include "board/Block.h"

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

class BlockGUI;

// The board view's handlers of the two notifications; each receives the view.
using ExplodeInBoardEventHandler = Callback<BlockGUI*>;
using DeleteFromBoardEventHandler = Callback<BlockGUI*>;

// A pooled object: its own object carries the sprite renderer and a box collider on the layer
// "Block"; its children are "Shadow", "OverLayer", "HintArrowBackground" (whose first child is
// the arrow's foreground) and "Ellectric". The only model fields it writes are the block's
// DraggingSquaresCount and, through Block::Flash, its ComboCoordinates.
class BlockGUI final : public engine::Behaviour<BlockGUI> {
public:
    BlockGUI() = default;
    // A copy finds its own children again when it is created.
    BlockGUI(const BlockGUI& other) : engine::Behaviour<BlockGUI>(other) {}

    [[nodiscard]] const BlockPtr& OwnerBlock() const { return _ownerBlock; }
    [[nodiscard]] bool IsDraggable() const { return _isDraggable; }

    // [Board view]
    void SetModel(BlockPtr block);
    // Not draggable; the sprite on the view and its shadow; the view at alpha, the shadow at
    // 0.6; the electric effect off; these two handlers replace any of an earlier use.
    void Init(engine::SpritePtr sprite, float alpha, ExplodeInBoardEventHandler explodeInBoardEventHandler,
              DeleteFromBoardEventHandler deleteFromBoardEventHandler);
    void InitialMove(engine::Vector2 toPosition);
    // Draggable and fully opaque: the block has entered the board.
    void PreMove();
    // Nothing between equal positions; gradual moves take 1 / MovingSpeed (0.2 s).
    void Move(engine::Vector2 fromPosition, engine::Vector2 toPosition, bool gradual);
    // direction +1 right, -1 left: the arrow shown and the block swinging 0.2 units that way.
    void StartSliding(float direction);
    // Stops every routine of the view (swing and moves), hides the arrow, snaps to the block.
    void StopSliding();
    void Flash();
    void Explode();
    void Delete();
    void Transform();

    // [Player input]
    void Selected();
    // mousePosition: the finger's world position plus the grab offset. Counts at most one
    // square per call, so a fast drag is caught up over the following calls.
    void MoveByMouse(engine::Vector2 mousePosition);
    // Whether the drag counted any square.
    [[nodiscard]] bool UnSelected();

    // [Children, for the board view's tests and the input]
    [[nodiscard]] engine::SceneObject* ShadowGraphic() const { return _blockShadowGraphic.Get(); }
    [[nodiscard]] engine::SceneObject* OverLayerGraphic() const { return _blockOverLayerGraphic.Get(); }
    [[nodiscard]] engine::SceneObject* HintArrowGraphic() const { return _hintArrowGraphic.Get(); }
    [[nodiscard]] engine::SceneObject* EllectricEffectGraphic() const {
        return _ellectricEffectGraphic.Get();
    }

protected:
    void Awake() override;

private:
    // ReducedFlashSeconds: how long the flash's crackle shows with reduced motion (0.3 s).
    static constexpr float ReducedFlashSeconds = 0.3f;

    engine::Routine EndFlashEarly();
    void FindGraphics();
    void SetPosition(engine::Vector2 position);
    [[nodiscard]] engine::Vector2 Position() const;
    void OnDisappeared();

    bool _created = false;
    engine::Handle<engine::SceneObject> _blockShapeGraphic;
    engine::Handle<engine::SceneObject> _blockShadowGraphic;
    engine::Handle<engine::SceneObject> _blockOverLayerGraphic;
    engine::Handle<engine::SceneObject> _hintArrowGraphic;
    engine::Handle<engine::SceneObject> _ellectricEffectGraphic;
    engine::Vector2 _currentVirtualCenterPosition{};
    engine::Vector2 _selectedPosition{};
    engine::Vector3 _hintArrowOriginalScale{1.0f, 1.0f, 1.0f};
    bool _isDraggable = false;
    BlockPtr _ownerBlock;
    ExplodeInBoardEventHandler _explodeInBoard;
    DeleteFromBoardEventHandler _deleteFromBoard;
};
