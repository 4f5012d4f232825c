// The landing hint under a dragged block, and the warning layer's two triggers.
#pragma once

#include "board/Board.h"
#include "board/types/BoardDefinition.h"

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <array>
#include <cstdint>

// Sits among the children of the turn loop's object. One hint square per board square, made
// from the template as children of the manager; while a block is dragged the free squares of
// the columns it would cover light up, floor to top.
class BoardHintManager final : public engine::Behaviour<BoardHintManager> {
public:
    BoardHintManager() = default;
    // A copy holds no hint squares; it makes its own.
    BoardHintManager(const BoardHintManager& other);

    // [Scene data] a highlight the size of one square, and the overlay whose animator has the
    // triggers "StartWarning" and "StopWarning".
    void SetHintLayerTemplate(engine::SceneObject* hintLayerTemplate) {
        _hintLayerTemplate = hintLayerTemplate;
    }
    void SetWarningLayer(engine::SceneObject* warningLayer) { _warningLayer = warningLayer; }

    // The occupancy of both boards together, as the hint reads it until the next call.
    void UpdateStatus(const Board& gameBoard, const Board& spawningBoard);

    // [Event handlers]
    void OnShowBoardHint(int32_t blockCoordinateX, int32_t blockColumnsCount, int32_t draggingSquaresCount);
    void OnHideBoardHint();
    void OnShowWarningLayer();
    void OnHideWarningLayer();

    // [Inspection, for tests]
    [[nodiscard]] engine::SceneObject* HintLayerObject(int32_t row, int32_t column) const;
    [[nodiscard]] int32_t ActiveHintCount() const;

protected:
    void Awake() override;
    void Start() override;

private:
    using Squares = std::array<std::array<bool, BoardDefinition::Width>, BoardDefinition::Height>;

    void HideHints();
    // Makes the grids once. The turn loop's start may reach UpdateStatus before this
    // component's own Start (creation order runs the parent first), so both ask for it.
    void Init();

    engine::Handle<engine::SceneObject> _hintLayerTemplate;
    engine::Handle<engine::SceneObject> _warningLayer;
    std::array<std::array<engine::Handle<engine::SceneObject>, BoardDefinition::Width>,
               BoardDefinition::Height>
        _hintLayerObjects{};
    int32_t _currentDraggedBlockCoordinateX = -1;
    int32_t _currentDraggedBlockColumnsCount = -1;
    int32_t _currentDraggedBlockDraggingSquaresCount = -1;
    Squares _boardSquareStatuses{};
    bool _initialised = false;
};
