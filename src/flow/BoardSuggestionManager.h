// The suggestion ghost and the idle clock that decides when the advisor's move is shown.
#pragma once

#include "flow/BlockSuggestion.h"

#include "board/Block.h"

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

#include <vector>

// Sits among the children of the turn loop's object. The clock only runs while the turn loop
// asks (it waits for a move and the advisor has one); every touch of a draggable block, and
// every frame one is held, sets it back to 0.
class BoardSuggestionManager final : public engine::Behaviour<BoardSuggestionManager> {
public:
    BoardSuggestionManager() = default;
    // A copy holds no ghost; it makes its own.
    BoardSuggestionManager(const BoardSuggestionManager& other);

    // [Scene data] an object with one sprite renderer, and one sprite per shape in BlockType order.
    void SetBlockSuggestionTemplate(engine::SceneObject* blockSuggestionTemplate) {
        _blockSuggestionTemplate = blockSuggestionTemplate;
    }
    void SetBlockSuggestions(std::vector<BlockSuggestion> blockSuggestions) {
        _blockSuggestions = std::move(blockSuggestions);
    }

    // Adds the frame's time to the idle clock; true once it has reached SuggestionTime (5 s).
    // False, and the clock stands, while the ghost is shown.
    [[nodiscard]] bool CanShowSuggestion();
    [[nodiscard]] bool HasHiddenSuggestion() const { return _hasHiddenSuggestion; }
    void Restore() { _hasHiddenSuggestion = false; }

    // [Event handlers]
    void OnShowBlockSuggestion(BlockPtr block);
    void OnHideBlockSuggestion();

    // [Inspection, for tests]
    [[nodiscard]] engine::SceneObject* BlockSuggestionHolder() const { return _blockSuggestionHolder.Get(); }
    [[nodiscard]] bool IsShowingSuggestion() const { return _isShowingSuggestion; }
    [[nodiscard]] float SuggestionWaitingTime() const { return _suggestionWaitingTime; }

protected:
    void Awake() override;
    void Start() override;

private:
    // Once; the turn loop's first frame may ask before this component's own Start.
    void Init();

    engine::Handle<engine::SceneObject> _blockSuggestionTemplate;
    std::vector<BlockSuggestion> _blockSuggestions;
    bool _canUpdateStatus = false;
    float _suggestionWaitingTime = 0.0f;
    bool _isShowingSuggestion = false;
    bool _hasHiddenSuggestion = false;
    engine::Handle<engine::SceneObject> _blockSuggestionHolder;
    bool _initialised = false;
};
