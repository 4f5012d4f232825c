// The board view: the on-screen mirror of the board model, made of pooled block views that it
// creates, moves, flashes, explodes, deletes and, when the game is lost, breaks one by one.
#pragma once

#include "view/BlockGUI.h"

#include "board/Block.h"
#include "board/ComboResults.h"
#include "board/types/BlockExplosion.h"

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

#include <vector>

class BoardBlockSpritesManager;

// Sits on a child of the turn loop's object, with the BoardBlockSpritesManager on the same
// object. Block views and explosion effects come from the pools and go back to them. The only
// model fields written are those the block views write. Views are matched to model blocks by ID.
class BoardGUI final : public engine::Behaviour<BoardGUI> {
public:
    BoardGUI() = default;
    // A copy holds no views and finds its own sprite table when it is created.
    BoardGUI(const BoardGUI& other) : engine::Behaviour<BoardGUI>(other) {}

    // [Turn loop] alpha 0.6 for blocks waiting above the board, 1 for leftovers of a combo.
    void CreateBlocks(const std::vector<BlockPtr>& blocks, float alpha = 0.6f);
    // Every view becomes draggable and opaque and moves from its block's last place to its
    // place, over 0.2 s if gradual; returns at once.
    void MoveBlocksDown(const std::vector<BlockPtr>& blocks, bool gradual);
    // Only the dragged block's view moves, at once, to its new column.
    void MoveABlockHorizontal(const std::vector<BlockPtr>& blocks, const BlockPtr& draggedBlock);
    void StartSlidingABlock(const BlockPtr& bestAIBlock);
    void StopSlidingABlock(const BlockPtr& bestAIBlock);
    void PreSolveCombos(const ComboPreSolver& comboPreSolver);
    void SolveCombos(const ComboSolver& comboSolver);
    // One effect per exploded square of the last SolveCombos, each back in its pool 1 s later.
    void CreateBlockExplosionEffects();
    void Delete6BottomRows();
    [[nodiscard]] std::vector<BlockPtr> GetBlocks() const;

    // [Inspection, for tests and the player input]
    [[nodiscard]] const std::vector<engine::Handle<BlockGUI>>& BlockGUIs() const { return _blockGUIs; }
    // The first view showing the block with this ID, or null.
    [[nodiscard]] BlockGUI* FindBlockGUI(const Block& block) const;
    [[nodiscard]] bool IsBreaking() const { return _breaking.IsRunning(); }

protected:
    void Awake() override;

private:
    void UpdateBoard(const std::vector<BlockPtr>& blocks);
    void StartBreakinglocks();
    engine::Routine BreakBlocks();
    [[nodiscard]] static BlockGUI*
    GetBlockGUIWithHighestPriority(std::vector<engine::Handle<BlockGUI>>& views);
    void OnExplodeABlockGUIInBoard(BlockGUI* view);
    void OnDeleteABlockGUIFromBoard(BlockGUI* view);
    void RemoveView(const BlockGUI* view);

    std::vector<engine::Handle<BlockGUI>> _blockGUIs;
    // The explosions of this clearing step: the first _blockExplosionCount entries. The entries
    // stay between steps and are written over, so a clearing reuses their room.
    std::vector<BlockExplosion> _blockExplosions;
    size_t _blockExplosionCount = 0;
    engine::Handle<BoardBlockSpritesManager> _boardBlockSpritesManager;
    engine::RoutineHandle _breaking;
};
