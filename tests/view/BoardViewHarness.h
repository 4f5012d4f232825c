// A headless engine with the game's real board view: the 24 pools of the scene data, their
// templates and sprites, and the board view object, driven as the turn loop drives it.
#pragma once

#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"
#include "content/scenes/BoardViewTemplates.h"
#include "view/BlockGUI.h"
#include "view/BoardGUI.h"

#include "board/Block.h"
#include "board/Board.h"

#include "engine/base/Vector.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/headless/HeadlessEngine.h"

#include <memory>
#include <vector>

namespace viewtest {

inline const content::SpriteLibrary& Sprites() {
    static const auto art = std::make_shared<const content::ArtLibrary>(32);
    static const content::SpriteLibrary sprites(*art);
    return sprites;
}

inline engine::Vector2 ToVector(WorldVector vector) { return {vector.x, vector.y}; }

inline engine::Vector2 PositionOf(const BlockGUI& view) {
    const engine::Vector3 at = view.GetTransform().GetPosition();
    return {at.x, at.y};
}

inline float AlphaOf(const BlockGUI& view) { return view.GetComponent<engine::SpriteRenderer>()->color.a; }

// Counts a bus event.
struct Counter {
    int count = 0;
    void On() { ++count; }
};

class BoardViewHarness {
public:
    explicit BoardViewHarness(int framesPerSecond = 60) : headless(framesPerSecond) {
        pools = content::BoardViewTemplates::AddPools(Sprites());
        board = content::BoardViewTemplates::AddBoardView(Sprites(), nullptr);
    }

    [[nodiscard]] BlockGUI& ViewOf(const BlockPtr& block) const {
        BlockGUI* view = board->FindBlockGUI(*block);
        if (view == nullptr) {
            throw std::logic_error("no view of block " + std::to_string(block->ID));
        }
        return *view;
    }

    engine::HeadlessEngine headless;
    engine::SceneObject* pools = nullptr;
    BoardGUI* board = nullptr;
};

} // namespace viewtest
