// The board view: creating views from the pools, following the model, effects and the break.
#include "view/BoardGUI.h"

#include "view/BoardBlockSpritesManager.h"
#include "view/pools/AutoKillObjectPool.h"
#include "view/pools/PoolManager.h"

#include "audio/SoundManager.h"
#include "bus/EventManager.h"
#include "bus/GameEventType.h"

#include "board/BlockUtils.h"
#include "board/types/BlockDefinition.h"
#include "board/types/BoardDefinition.h"
#include "generation/BlockColor.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <unordered_set>

namespace {

[[nodiscard]] engine::Vector2 ToVector(WorldVector vector) { return {vector.x, vector.y}; }

} // namespace

// The subscription ties the end of the game to this view: GameFail starts BreakBlocks, which
// publishes GameOver when it is done.
void BoardGUI::Awake() {
    _blockGUIs.clear();
    _boardBlockSpritesManager = GetComponent<BoardBlockSpritesManager>();
    EventManager::Subscribe<GameEventType::GameFail>(this, &BoardGUI::StartBreakinglocks);
}

// Matches by block ID rather than by pointer, so another block object with the same ID still finds
// its view. Gives null once the view has exploded or been deleted, because those leave the list.
BlockGUI* BoardGUI::FindBlockGUI(const Block& block) const {
    for (const auto& view : _blockGUIs) {
        if (BlockGUI* shown = view.Get();
            shown != nullptr && shown->OwnerBlock() && shown->OwnerBlock()->ID == block.ID) {
            return shown;
        }
    }
    return nullptr;
}

// Takes an object from the pool of each block's shape, dresses it and appends its view to the
// list. It does not look for an existing view, so callers must pass only blocks that have none, as
// SolveCombos does. The new views can't be dragged until MoveBlocksDown calls PreMove on them.
void BoardGUI::CreateBlocks(const std::vector<BlockPtr>& blocks, float alpha) {
    for (const BlockPtr& block : blocks) {
        engine::SceneObject* object =
            PoolManager::GetObjectFromPool(block->blockColorAndType.specificBlockType, true);
        if (object == nullptr) {
            continue; // a scene without this block's pool: nothing to show it with
        }
        auto* view = object->GetComponent<BlockGUI>();
        if (view == nullptr) {
            // The component is added to a pooled object the first time it is used and found on it
            // afterwards.
            view = object->AddComponent<BlockGUI>();
        }
        view->SetModel(block);
        engine::SpritePtr sprite = _boardBlockSpritesManager
                                       ? _boardBlockSpritesManager->GetBlockSprite(block->blockColorAndType)
                                       : nullptr;
        // A pooled view may still carry the look and handlers of its last use; Init replaces them
        // before the view is recorded.
        view->Init(std::move(sprite), alpha,
                   ExplodeInBoardEventHandler(this, &BoardGUI::OnExplodeABlockGUIInBoard),
                   DeleteFromBoardEventHandler(this, &BoardGUI::OnDeleteABlockGUIFromBoard));
        view->InitialMove(ToVector(block->WorldPosition()));
        _blockGUIs.emplace_back(view);
    }
}

void BoardGUI::UpdateBoard(const std::vector<BlockPtr>& blocks) {
    for (const auto& handle : _blockGUIs) {
        BlockGUI* view = handle.Get();
        if (view == nullptr || !view->OwnerBlock()) {
            continue;
        }
        const auto found = std::find(blocks.begin(), blocks.end(), view->OwnerBlock());
        if (found != blocks.end()) {
            view->SetModel(*found);
        }
    }
}

// Makes the views draggable and moves each from its block's last coordinate to its present place.
// Each live view in the list must have a model by now; CreateBlocks sets one before it records the
// view.
void BoardGUI::MoveBlocksDown(const std::vector<BlockPtr>& blocks, bool gradual) {
    UpdateBoard(blocks);
    for (const auto& handle : _blockGUIs) {
        if (BlockGUI* view = handle.Get()) {
            view->PreMove();
            const Block& block = *view->OwnerBlock();
            // The offset is the block's own shift from its square's position, so the old
            // coordinate becomes a world position comparable with the block's present one.
            const WorldVector last =
                BoardDefinition::SquarePosition(block.lastWorldCoordinate) + block.OffsetWorldPosition();
            view->Move(ToVector(last), ToVector(block.WorldPosition()), gradual);
        }
    }
}

// Places the dragged view on its new square in one step, as the finger has already shown the
// movement. Without a dragged block only the models are refreshed.
void BoardGUI::MoveABlockHorizontal(const std::vector<BlockPtr>& blocks, const BlockPtr& draggedBlock) {
    UpdateBoard(blocks);
    if (!draggedBlock) {
        return;
    }
    if (BlockGUI* view = FindBlockGUI(*draggedBlock)) {
        const Block& block = *view->OwnerBlock();
        const WorldVector last =
            BoardDefinition::SquarePosition(block.lastWorldCoordinate) + block.OffsetWorldPosition();
        view->Move(ToVector(last), ToVector(block.WorldPosition()), false);
    }
}

void BoardGUI::StartSlidingABlock(const BlockPtr& bestAIBlock) {
    if (!bestAIBlock) {
        return;
    }
    if (BlockGUI* view = FindBlockGUI(*bestAIBlock)) {
        // Only the sign of the count matters: -2 swings the block left by the same distance as -1,
        // and 0 swings it right.
        view->StartSliding(bestAIBlock->DraggingSquaresCount() >= 0 ? 1.0f : -1.0f);
    }
}

void BoardGUI::StopSlidingABlock(const BlockPtr& bestAIBlock) {
    if (!bestAIBlock) {
        return;
    }
    if (BlockGUI* view = FindBlockGUI(*bestAIBlock)) {
        view->StopSliding();
    }
}

// Only starts the flash. The views stay in the list, so SolveCombos can still find and explode
// them afterwards.
void BoardGUI::PreSolveCombos(const ComboPreSolver& comboPreSolver) {
    for (const BlockPtr& block : comboPreSolver.rainbowComboExplodedBlocks) {
        if (BlockGUI* view = block ? FindBlockGUI(*block) : nullptr) {
            view->Flash();
        }
    }
}

// Explodes the views of the solved blocks, then brings the list in line with the returned board.
// Each Explode calls back into OnExplodeABlockGUIInBoard, which records the effect and shortens
// _blockGUIs; the loop runs over the solver's blocks, so that removal does not disturb it.
void BoardGUI::SolveCombos(const ComboSolver& comboSolver) {
    _blockExplosionCount = 0;
    for (const BlockPtr& block : comboSolver.explodedBlocks) {
        if (BlockGUI* view = block ? FindBlockGUI(*block) : nullptr) {
            view->Explode();
        }
    }
    const std::vector<BlockPtr>& returned = comboSolver.returnedBoard.GetBlocks();
    UpdateBoard(returned);
    // Blocks whose ID has no view are the ones to create. If the returned board holds IDs 3, 4 and
    // 9 and views remain for 3 and 4, only 9 gets a new view.
    std::unordered_set<int32_t> shown;
    for (const auto& handle : _blockGUIs) {
        if (const BlockGUI* view = handle.Get(); view != nullptr && view->OwnerBlock()) {
            shown.insert(view->OwnerBlock()->ID);
        }
    }
    std::vector<BlockPtr> leftovers;
    for (const BlockPtr& block : returned) {
        if (!shown.contains(block->ID)) {
            leftovers.push_back(block);
        }
    }
    CreateBlocks(leftovers, BlockDefinition::NormalColorAlpha);
}

void BoardGUI::OnExplodeABlockGUIInBoard(BlockGUI* view) {
    if (view == nullptr || !view->OwnerBlock()) {
        return;
    }
    const Block& block = *view->OwnerBlock();
    const PoolKey type = BlockColor::GetBlockExplosionType(block.blockColorAndType.blockColor);
    // Records from earlier solves are reused, and only those below _blockExplosionCount are
    // current. After a solve of three blocks, one of five overwrites three records and appends
    // two.
    if (_blockExplosionCount < _blockExplosions.size()) {
        BlockExplosion& explosion = _blockExplosions[_blockExplosionCount];
        explosion.explosionType = type;
        explosion.explosionCoordinates.assign(block.ComboCoordinates().begin(),
                                              block.ComboCoordinates().end());
        explosion.explosionOffset = block.OffsetWorldPosition();
    } else {
        _blockExplosions.emplace_back(type, block.ComboCoordinates(), block.OffsetWorldPosition());
    }
    ++_blockExplosionCount;
    // The view must leave the list now, because its object goes back to the pool right after this
    // handler and may then be given to another block.
    RemoveView(view);
}

void BoardGUI::OnDeleteABlockGUIFromBoard(BlockGUI* view) { RemoveView(view); }

// Drops only the list's handle; returning the object to its pool is left to BlockGUI. A view that
// is not in the list changes nothing.
void BoardGUI::RemoveView(const BlockGUI* view) {
    const auto found =
        std::find_if(_blockGUIs.begin(), _blockGUIs.end(),
                     [view](const engine::Handle<BlockGUI>& handle) { return handle.Get() == view; });
    if (found != _blockGUIs.end()) {
        _blockGUIs.erase(found);
    }
}

// Places one pooled effect on each combo square recorded by SolveCombos, so it has to run after it
// and before the next solve resets the count.
void BoardGUI::CreateBlockExplosionEffects() {
    for (size_t index = 0; index < _blockExplosionCount; ++index) {
        const BlockExplosion& explosion = _blockExplosions[index];
        for (const SquareCoordinate& coordinate : explosion.explosionCoordinates) {
            engine::SceneObject* effect = PoolManager::GetObjectFromPool(explosion.explosionType, true);
            if (effect == nullptr) {
                continue;
            }
            const WorldVector at = BoardDefinition::SquarePosition(coordinate) + explosion.explosionOffset;
            effect->GetTransform().SetPosition({at.x, at.y, 0.0f});
            if (auto* autoKill = effect->GetComponent<AutoKillObjectPool>()) {
                // Starts the effect's own timer, which hands it back to the pool after its delay.
                autoKill->PrepareToReturn();
            }
        }
    }
    // A second call without a new solve creates no effects. The records themselves stay for reuse.
    _blockExplosionCount = 0;
}

void BoardGUI::Delete6BottomRows() {
    // The views are gathered first because Delete calls back into RemoveView, which erases from
    // _blockGUIs and would upset a loop still running over it.
    std::vector<engine::Handle<BlockGUI>> deleted;
    for (const auto& handle : _blockGUIs) {
        if (const BlockGUI* view = handle.Get();
            view != nullptr && view->OwnerBlock() && BlockUtils::IsDubbedBottomBlock(*view->OwnerBlock())) {
            deleted.push_back(handle);
        }
    }
    for (const auto& handle : deleted) {
        if (BlockGUI* view = handle.Get()) {
            view->Delete();
        }
    }
}

// The blocks come in the order of the view list, not sorted by their place on the board.
std::vector<BlockPtr> BoardGUI::GetBlocks() const {
    std::vector<BlockPtr> blocks;
    blocks.reserve(_blockGUIs.size());
    for (const auto& handle : _blockGUIs) {
        if (const BlockGUI* view = handle.Get(); view != nullptr && view->OwnerBlock()) {
            blocks.push_back(view->OwnerBlock());
        }
    }
    return blocks;
}

void BoardGUI::StartBreakinglocks() { _breaking = StartRoutine(BreakBlocks()); }

// Picks the view with the highest y and, within that row, the smallest x, and removes it from the
// given list. For blocks at (4,7), (1,7) and (0,3), repeated calls give (1,7), (4,7), (0,3) and
// then null.
BlockGUI* BoardGUI::GetBlockGUIWithHighestPriority(std::vector<engine::Handle<BlockGUI>>& views) {
    // Empty handles and views without a model go first, since the loops below read each owner
    // without testing it.
    std::erase_if(views, [](const engine::Handle<BlockGUI>& view) { return !view || !view->OwnerBlock(); });
    if (views.empty()) {
        return nullptr;
    }
    int32_t top = views.front()->OwnerBlock()->worldCoordinate.y;
    for (const auto& view : views) {
        top = std::max(top, view->OwnerBlock()->worldCoordinate.y);
    }
    int32_t left = BoardDefinition::Width;
    for (const auto& view : views) {
        if (view->OwnerBlock()->worldCoordinate.y == top) {
            left = std::min(left, view->OwnerBlock()->worldCoordinate.x);
        }
    }
    for (auto it = views.begin(); it != views.end(); ++it) {
        const SquareCoordinate at = (*it)->OwnerBlock()->worldCoordinate;
        if (at.y == top && at.x == left) {
            // The pointer is taken before the erase, which invalidates the iterator.
            BlockGUI* chosen = it->Get();
            views.erase(it);
            return chosen;
        }
    }
    return nullptr;
}

engine::Routine BoardGUI::BreakBlocks() {
    co_await engine::WaitForSeconds{0.5f}; // the board stands still a moment before it breaks
    SoundManager& sound = SoundManager::Instance();
    sound.PlaySound(sound.gameOverSFXClip, 1.0f);
    // Works on the board's own list, so each step shortens it until null ends the loop, and
    // GetBlocks has nothing left to return afterwards. Ten blocks take 0.5 + 10 × 0.075 + 0.75 = 2
    // s from the start to GameOver; an empty board still takes 1.25 s.
    while (BlockGUI* view = GetBlockGUIWithHighestPriority(_blockGUIs)) {
        view->Transform();
        co_await engine::WaitForSeconds{BoardDefinition::BlocksTransformingIntervalTime}; // 0.075 s a block
    }
    co_await engine::WaitForSeconds{BoardDefinition::WaitForOpeningGameOverPopUp}; // 0.75 s
    EventManager::Publish<GameEventType::GameOver>();
}
