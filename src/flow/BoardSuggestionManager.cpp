// The suggestion ghost and its idle clock.
#include "flow/BoardSuggestionManager.h"

#include "bus/EventManager.h"

#include "board/types/BoardDefinition.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

// Times how long the turn loop has waited and shows a ghost of the advised move on the board. The
// loop polls CanShowSuggestion; once that returns true it publishes ShowBlockSuggestion, whose
// handler stops the clock and places the ghost. HideBlockSuggestion takes the ghost away and
// starts the clock again from zero.
BoardSuggestionManager::BoardSuggestionManager(const BoardSuggestionManager& other)
    : engine::Behaviour<BoardSuggestionManager>(other),
      _blockSuggestionTemplate(other._blockSuggestionTemplate), _blockSuggestions(other._blockSuggestions) {}

void BoardSuggestionManager::Awake() {
    EventManager::Subscribe<GameEventType::ShowBlockSuggestion>(
        this, &BoardSuggestionManager::OnShowBlockSuggestion);
    EventManager::Subscribe<GameEventType::HideBlockSuggestion>(
        this, &BoardSuggestionManager::OnHideBlockSuggestion);
}

void BoardSuggestionManager::Start() { Init(); }

void BoardSuggestionManager::Init() {
    // Later calls must not build a second holder or reset a clock that is already running.
    if (_initialised) {
        return;
    }
    _initialised = true;
    _suggestionWaitingTime = 0.0f;
    _isShowingSuggestion = false;
    _hasHiddenSuggestion = false;
    _canUpdateStatus = true;
    engine::SceneObject* holder = _blockSuggestionTemplate
                                      ? engine::Instantiate(*_blockSuggestionTemplate, GetSceneObject())
                                      : engine::SceneObject::Create("BlockSuggestion", GetSceneObject());
    // OnShowBlockSuggestion needs a renderer to put the shape's sprite on, so a template without
    // one gets it here.
    if (holder->GetComponent<engine::SpriteRenderer>() == nullptr) {
        holder->AddComponent<engine::SpriteRenderer>();
    }
    holder->SetActive(false);
    _blockSuggestionHolder = holder;
}

bool BoardSuggestionManager::CanShowSuggestion() {
    Init();
    if (!_canUpdateStatus) {
        return false;
    }
    // Each call adds a whole frame, so ask once per frame: 4.99 s plus 0.02 s gives 5.01 s, past
    // the 5 s limit.
    _suggestionWaitingTime += engine::Time::deltaTime();
    return _suggestionWaitingTime >= BoardDefinition::SuggestionTime;
}

// By value: the bus takes a handler only with the exact argument type its event declares.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void BoardSuggestionManager::OnShowBlockSuggestion(BlockPtr block) {
    Init();
    // Done even for a null block: with the clock stopped, CanShowSuggestion returns false and the
    // loop does not publish again every frame.
    _canUpdateStatus = false;
    _isShowingSuggestion = true;
    if (!block) {
        return;
    }
    engine::SceneObject* holder = _blockSuggestionHolder.Get();
    if (holder == nullptr) {
        return;
    }
    if (auto* look = holder->GetComponent<engine::SpriteRenderer>()) {
        const auto shape = static_cast<size_t>(block->blockColorAndType.blockType);
        look->sprite = shape < _blockSuggestions.size() ? _blockSuggestions[shape].sprite : nullptr;
    }
    // The same row, moved sideways by the advice: where the block's view would stand after the
    // move, before it falls. A target off the board is kept on it rather than read off the table.
    const SquareCoordinate target =
        block->worldCoordinate + SquareCoordinate(0, block->DraggingSquaresCount());
    // Row comes first, then column: a block in column 3 with a count of -2 aims at column 1.
    const SquareCoordinate onBoard(std::clamp(target.y, 0, BoardDefinition::Height - 1),
                                   std::clamp(target.x, 0, BoardDefinition::Width - 1));
    const WorldVector at = BoardDefinition::SquarePosition(onBoard) + block->OffsetWorldPosition();
    holder->GetTransform().SetPosition({at.x, at.y, 0.0f});
    holder->SetActive(true);
}

void BoardSuggestionManager::OnHideBlockSuggestion() {
    // Only a ghost that was up raises the flag, which tells the turn loop to stop the block's
    // slide.
    if (_isShowingSuggestion) {
        _hasHiddenSuggestion = true;
        if (engine::SceneObject* holder = _blockSuggestionHolder.Get()) {
            holder->SetActive(false);
        }
    }
    _suggestionWaitingTime = 0.0f;
    _canUpdateStatus = true;
    _isShowingSuggestion = false;
}
