// The landing hint and the warning layer.
#include "flow/BoardHintManager.h"

#include "bus/EventManager.h"

#include "board/BoardUtils.h"

#include "engine/animation/Animator.h"

#include <string>

// Lights the free squares in the columns a dragged block would cover, and sets the triggers of the
// warning overlay, both in answer to events subscribed to in Awake. UpdateStatus stores a snapshot
// of which squares are occupied, and the hint is drawn from that snapshot, so it has to be current
// before a drag is shown. The hint squares are made once and from then on only switched on and
// off. Three fields remember the drag on show, all -1 when there is none.
BoardHintManager::BoardHintManager(const BoardHintManager& other)
    : engine::Behaviour<BoardHintManager>(other), _hintLayerTemplate(other._hintLayerTemplate),
      _warningLayer(other._warningLayer) {}

void BoardHintManager::Awake() {
    EventManager::Subscribe<GameEventType::ShowBoardHint>(this, &BoardHintManager::OnShowBoardHint);
    EventManager::Subscribe<GameEventType::HideBoardHint>(this, &BoardHintManager::OnHideBoardHint);
    EventManager::Subscribe<GameEventType::ShowWarningLayer>(this, &BoardHintManager::OnShowWarningLayer);
    EventManager::Subscribe<GameEventType::HideWarningLayer>(this, &BoardHintManager::OnHideWarningLayer);
}

void BoardHintManager::Start() { Init(); }

void BoardHintManager::Init() {
    // Start, UpdateStatus and the show handler all come through here. Without the guard, a later
    // call would make a second set of squares and wipe the stored occupancy.
    if (_initialised) {
        return;
    }
    _initialised = true;
    _boardSquareStatuses = {};
    const engine::SceneObject* hintTemplate = _hintLayerTemplate.Get();
    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            // With no template set, bare objects fill the grid, so the rest of the code finds a
            // square at each position either way.
            engine::SceneObject* square = hintTemplate != nullptr
                                              ? engine::Instantiate(*hintTemplate, GetSceneObject())
                                              : engine::SceneObject::Create("Hint", GetSceneObject());
            square->SetName("Hint " + std::to_string(row) + " " + std::to_string(column));
            const WorldVector at =
                BoardDefinition::SquarePositions[static_cast<size_t>(row)][static_cast<size_t>(column)];
            square->GetTransform().SetPosition({at.x, at.y, 0.0f});
            square->SetActive(false);
            _hintLayerObjects[static_cast<size_t>(row)][static_cast<size_t>(column)] = square;
        }
    }
    _currentDraggedBlockCoordinateX = -1;
    _currentDraggedBlockColumnsCount = -1;
    _currentDraggedBlockDraggingSquaresCount = -1;
}

void BoardHintManager::UpdateStatus(const Board& gameBoard, const Board& spawningBoard) {
    // Has to come before the loop: the first Init clears the occupancy, and if it ran later, from
    // Start, it would erase what is stored here.
    Init();
    const Board both(BoardUtils::GetBlocks({&gameBoard, &spawningBoard}));
    for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
        for (int32_t column = 0; column < BoardDefinition::Width; ++column) {
            // Only the snapshot changes; squares already lit stay as they are until the hint is
            // next hidden or drawn for another position.
            _boardSquareStatuses[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                both.GetSquareStatuses().IsOccupied(SquareCoordinate(row, column));
        }
    }
}

void BoardHintManager::OnShowBoardHint(int32_t blockCoordinateX, int32_t blockColumnsCount,
                                       int32_t draggingSquaresCount) {
    if (blockCoordinateX == _currentDraggedBlockCoordinateX &&
        blockColumnsCount == _currentDraggedBlockColumnsCount &&
        draggingSquaresCount == _currentDraggedBlockDraggingSquaresCount) {
        return; // the hint shows this position already
    }
    // The handlers are subscribed in Awake, so an event can arrive before Start has made the
    // squares.
    Init();
    HideHints();
    _currentDraggedBlockCoordinateX = blockCoordinateX;
    _currentDraggedBlockColumnsCount = blockColumnsCount;
    _currentDraggedBlockDraggingSquaresCount = draggingSquaresCount;
    // The leftmost column after the drag: a block at column 2, three wide and dragged by 1, covers
    // columns 3, 4 and 5.
    const int32_t first = blockCoordinateX + draggingSquaresCount;
    for (int32_t column = first; column < first + blockColumnsCount; ++column) {
        // A column off the board has no squares to light.
        if (column < 0 || column >= BoardDefinition::Width) {
            continue;
        }
        for (int32_t row = 0; row < BoardDefinition::Height; ++row) {
            // Each row is tested by itself, so a gap below an occupied square lights up too.
            if (!_boardSquareStatuses[static_cast<size_t>(row)][static_cast<size_t>(column)]) {
                if (engine::SceneObject* square = HintLayerObject(row, column)) {
                    square->SetActive(true);
                }
            }
        }
    }
}

void BoardHintManager::OnHideBoardHint() {
    // Forgets the drag, so that showing the same position again draws it; otherwise the repeat
    // check would return early with the squares still off.
    _currentDraggedBlockCoordinateX = -1;
    _currentDraggedBlockColumnsCount = -1;
    _currentDraggedBlockDraggingSquaresCount = -1;
    HideHints();
}

void BoardHintManager::OnShowWarningLayer() {
    // The opposite trigger goes first, so a start followed at once by a stop leaves only the stop.
    if (engine::SceneObject* layer = _warningLayer.Get()) {
        if (auto* animator = layer->GetComponent<engine::Animator>()) {
            animator->ResetTrigger(BoardDefinition::StopWarningTriggerParameter);
            animator->SetTrigger(BoardDefinition::StartWarningTriggerParameter);
        }
    }
}

void BoardHintManager::OnHideWarningLayer() {
    if (engine::SceneObject* layer = _warningLayer.Get()) {
        if (auto* animator = layer->GetComponent<engine::Animator>()) {
            // Drops a start the animator has not yet acted on, so it cannot play after the stop.
            animator->ResetTrigger(BoardDefinition::StartWarningTriggerParameter);
            animator->SetTrigger(BoardDefinition::StopWarningTriggerParameter);
        }
    }
}

void BoardHintManager::HideHints() {
    for (const auto& row : _hintLayerObjects) {
        for (const engine::Handle<engine::SceneObject>& square : row) {
            // A hide can come before Init, when the handles are still empty; those are skipped.
            if (engine::SceneObject* object = square.Get()) {
                object->SetActive(false);
            }
        }
    }
}

engine::SceneObject* BoardHintManager::HintLayerObject(int32_t row, int32_t column) const {
    // Checked before the casts below, which would turn a row of -1 into a huge index.
    if (!BoardDefinition::Contains(SquareCoordinate(row, column))) {
        return nullptr;
    }
    return _hintLayerObjects[static_cast<size_t>(row)][static_cast<size_t>(column)].Get();
}

int32_t BoardHintManager::ActiveHintCount() const {
    int32_t count = 0;
    for (const auto& row : _hintLayerObjects) {
        for (const engine::Handle<engine::SceneObject>& square : row) {
            // The condition is the whole of the && expression, so an empty handle adds 0 and
            // ActiveSelf is not called on it.
            count += square && square->ActiveSelf() ? 1 : 0;
        }
    }
    return count;
}
