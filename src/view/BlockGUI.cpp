// The block view's moves, drag counting and effects.
#include "view/BlockGUI.h"

#include "persistence/GameSettings.h"

#include "interpolation/LerpUtil.h"
#include "view/pools/PoolManager.h"

#include "bus/EventManager.h"
#include "bus/GameEventType.h"
#include "common/Extension.h"

#include "board/types/BlockDefinition.h"
#include "board/types/BoardDefinition.h"
#include "generation/BlockColor.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

[[nodiscard]] engine::Vector2 ToVector(WorldVector vector) { return {vector.x, vector.y}; }

[[nodiscard]] engine::Color ToColor(BlockRGBA color) { return {color.r, color.g, color.b, color.a}; }

// Gives null both for a missing child and for an object without a sprite renderer, so callers need
// a single test.
[[nodiscard]] engine::SpriteRenderer* RendererOf(const engine::Handle<engine::SceneObject>& object) {
    return object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// A missing child is skipped, so a view built without some of its effects still works.
void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

void BlockGUI::Awake() { FindGraphics(); }

// Looks the children up once and keeps handles to them. Both Awake and Init call it, so Init works
// whether or not Awake has run, and the _created flag makes the later calls return at once.
void BlockGUI::FindGraphics() {
    if (_created) {
        return;
    }
    _created = true;
    engine::SceneObject& own = *GetSceneObject();
    _blockShapeGraphic = &own;
    _blockShadowGraphic = Extension::FindInChildren(own, std::string(BlockDefinition::ShadowGraphicName));
    _blockOverLayerGraphic = Extension::FindInChildren(own, std::string(BlockDefinition::OverLayerName));
    _hintArrowGraphic = Extension::FindInChildren(own, std::string(BlockDefinition::HintArrowGraphicName));
    _ellectricEffectGraphic =
        Extension::FindInChildren(own, std::string(BlockDefinition::EllectricGraphicName));
    if (_hintArrowGraphic) {
        // Kept from the first look-up because StartSliding mirrors the arrow by changing this
        // scale; reading it again later could pick up an already mirrored value.
        _hintArrowOriginalScale = _hintArrowGraphic->GetTransform().GetLocalScale();
    }
}

void BlockGUI::SetPosition(engine::Vector2 position) {
    GetTransform().SetPosition({position.x, position.y, 0.0f});
}

engine::Vector2 BlockGUI::Position() const {
    const engine::Vector3 position = GetTransform().GetPosition();
    return {position.x, position.y};
}

void BlockGUI::SetModel(BlockPtr block) { _ownerBlock = std::move(block); }

void BlockGUI::Init(engine::SpritePtr sprite, float alpha,
                    ExplodeInBoardEventHandler explodeInBoardEventHandler,
                    DeleteFromBoardEventHandler deleteFromBoardEventHandler) {
    FindGraphics();
    _isDraggable = false;
    if (auto* look = RendererOf(_blockShapeGraphic)) {
        // The sprite is copied here and moved into the shadow below, so this assignment has to
        // come first.
        look->sprite = sprite;
        Extension::SetAlpha(*look, alpha);
    }
    if (auto* shadow = RendererOf(_blockShadowGraphic)) {
        shadow->sprite = std::move(sprite);
        Extension::SetAlpha(*shadow, BlockDefinition::BlurredColorAlpha);
    }
    SetActive(_ellectricEffectGraphic, false);
    _explodeInBoard = std::move(explodeInBoardEventHandler);
    _deleteFromBoard = std::move(deleteFromBoardEventHandler);
}

void BlockGUI::InitialMove(engine::Vector2 toPosition) { SetPosition(toPosition); }

void BlockGUI::PreMove() {
    _isDraggable = true;
    if (auto* look = RendererOf(_blockShapeGraphic)) {
        Extension::SetAlpha(*look, BlockDefinition::NormalColorAlpha);
    }
}

// The move starts at fromPosition, not at the place where the view now stands. With equal
// positions the view is left where it is, even if it stands somewhere else.
void BlockGUI::Move(engine::Vector2 fromPosition, engine::Vector2 toPosition, bool gradual) {
    if (fromPosition == toPosition) {
        return;
    }
    if (gradual) {
        StartRoutine(LerpUtil::InterpolatePositions(GetTransform(), fromPosition, toPosition,
                                                    BlockDefinition::MovingSpeed));
    } else {
        SetPosition(toPosition);
    }
}

void BlockGUI::StartSliding(float direction) {
    if (!_ownerBlock) {
        return;
    }
    const int32_t color = _ownerBlock->blockColorAndType.blockColor;
    if (_hintArrowGraphic) {
        // Multiplies the original scale, not the current one, so repeated calls don't flip the
        // arrow back: an original x of 2 with direction -1 gives -2 each time.
        Extension::SetLocalScaleX(_hintArrowGraphic->GetTransform(), _hintArrowOriginalScale.x * direction);
        if (auto* background = RendererOf(_hintArrowGraphic)) {
            background->color = ToColor(BlockColor::GetColorBlockColorWithAlpha(color));
        }
        // An arrow background without children has no foreground to colour, so the count is tested
        // before child 0 is taken.
        if (_hintArrowGraphic->GetChildCount() > 0) {
            if (auto* arrow = _hintArrowGraphic->GetChild(0)->GetComponent<engine::SpriteRenderer>()) {
                arrow->color = ToColor(BlockColor::GetColorBlockColor(color));
            }
        }
        _hintArrowGraphic->SetActive(true);
    }
    // The swing is measured from the model's place, not the view's. A block at x = 1.0 with
    // direction -1 swings between 1.0 and 0.8.
    const engine::Vector2 from = ToVector(_ownerBlock->WorldPosition());
    const engine::Vector2 to =
        from + engine::Vector2{direction * BlockDefinition::SlidingDeltaDistance, 0.0f};
    StartRoutine(
        LerpUtil::InterpolatePositionsPingpong(GetTransform(), from, to, BlockDefinition::SlidingSpeed));
}

void BlockGUI::StopSliding() {
    // The routines stop before the snap below, since a swing still running would move the view off
    // its place again.
    StopAllRoutines();
    SetActive(_hintArrowGraphic, false);
    if (_ownerBlock) {
        Move(Position(), ToVector(_ownerBlock->WorldPosition()), false);
    }
}

// Starts a drag by recording two places: the resting position, which UnSelected restores, and the
// block's centre, from which MoveByMouse counts squares. The count goes back to zero here, so a
// count left by an earlier drag can't leak into this one.
void BlockGUI::Selected() {
    if (!_ownerBlock) {
        return;
    }
    _currentVirtualCenterPosition = ToVector(_ownerBlock->CenterPosition());
    _selectedPosition = ToVector(_ownerBlock->WorldPosition());
    if (_blockShadowGraphic) {
        _blockShadowGraphic->SetActive(true);
        _blockShadowGraphic->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    _ownerBlock->SetDraggingSquaresCount(0);
}

void BlockGUI::MoveByMouse(engine::Vector2 mousePosition) {
    if (!_ownerBlock) {
        return;
    }
    const Block& block = *_ownerBlock;
    const WorldVector offset = block.OffsetWorldPosition();
    // A block that has not landed has no range yet; it stays in its own column.
    const SquareCoordinate leftmost = block.LeftmostDraggableCoordinate().value_or(block.worldCoordinate);
    const SquareCoordinate rightmost = block.RightmostDraggableCoordinate().value_or(block.worldCoordinate);
    const float left = BoardDefinition::SquarePosition(leftmost).x + offset.x;
    const float right = BoardDefinition::SquarePosition(rightmost).x + offset.x;
    // Only x follows the finger, held between the outermost columns the block may reach; the next
    // line keeps the view's own y.
    const float x = std::clamp(mousePosition.x, left, right);
    SetPosition({x, Position().y});
    if (_blockShadowGraphic) {
        // The shadow is a child and would travel with the view, so each call puts it back on the
        // place where the drag began.
        _blockShadowGraphic->GetTransform().SetPosition({_selectedPosition.x, _selectedPosition.y, 0.0f});
    }
    // The view's distance from the block's unmoved place, less the squares counted so far.
    const float d =
        Position().x + (block.CenterPosition().x - block.WorldPosition().x) - _currentVirtualCenterPosition.x;
    // The reference centre moves one whole square with each count, so the next count is measured
    // from there. If squares were 1 unit apart, a drag of 0.7 gives d = 0.7, counts 1 and leaves
    // -0.3; dragging back to 0.4 gives -0.6 and takes the count back to 0.
    if (std::abs(d) > BoardDefinition::HalfDistanceBetweenSquares) {
        const int32_t sign = d > 0.0f ? 1 : -1;
        _ownerBlock->SetDraggingSquaresCount(block.DraggingSquaresCount() + sign);
        _currentVirtualCenterPosition.x += static_cast<float>(sign) * BoardDefinition::DistanceBetweenSquares;
    }
    // Sent on each call, even when the count did not change. The block reference is to the same
    // model updated above, so the hint carries the new count.
    EventManager::Publish<GameEventType::ShowBoardHint>(block.worldCoordinate.x, block.ColumnsCount(),
                                                        block.DraggingSquaresCount());
}

// The view returns to where the drag began even if squares were counted. The count stays in the
// model for the caller to act on, and BoardGUI::MoveABlockHorizontal later places the view on its
// new square.
bool BlockGUI::UnSelected() {
    EventManager::Publish<GameEventType::HideBoardHint>();
    SetActive(_blockShadowGraphic, false);
    SetPosition(_selectedPosition);
    return _ownerBlock && _ownerBlock->DraggingSquaresCount() != 0;
}

void BlockGUI::Flash() {
    if (_ownerBlock) {
        _ownerBlock->Flash();
    }
    // Without reduced motion nothing in this class switches the effect off after the flash; Init
    // does so when the pooled view is next used.
    SetActive(_ellectricEffectGraphic, true);
    if (GameSettings::Current().ReducedMotion()) {
        StartRoutine(EndFlashEarly());
    }
}

// ReducedFlashSeconds: with reduced motion the crackle shows for 0.3 s of the flash, not all of
// it; the flash's wait (the game's timing) stays as it is.
engine::Routine BlockGUI::EndFlashEarly() {
    co_await engine::WaitForSeconds{ReducedFlashSeconds};
    SetActive(_ellectricEffectGraphic, false);
}

// The handler runs before the object goes back to its pool, because it still reads this view's
// block to record the explosion.
void BlockGUI::Explode() {
    if (_explodeInBoard) {
        _explodeInBoard(this);
    }
    PoolManager::ReturnObjectToPool(GetSceneObject());
}

// The handler takes the view off the board's list at once, while the object itself stays on screen
// until the fade ends. Only then does OnDisappeared return it to the pool.
void BlockGUI::Delete() {
    if (_deleteFromBoard) {
        _deleteFromBoard(this);
    }
    StartRoutine(LerpUtil::FadeToDisappear(*GetSceneObject(), BlockDefinition::DisappearingSpeed,
                                           Callback<>(this, &BlockGUI::OnDisappeared)));
}

void BlockGUI::OnDisappeared() { PoolManager::ReturnObjectToPool(GetSceneObject()); }

// The colour change blends towards the overlay child, so a view without one does nothing.
void BlockGUI::Transform() {
    if (!_blockOverLayerGraphic) {
        return;
    }
    _blockOverLayerGraphic->SetActive(true);
    StartRoutine(LerpUtil::TransformColor(*GetSceneObject(), *_blockOverLayerGraphic,
                                          BlockDefinition::TransformingSpeed));
}
