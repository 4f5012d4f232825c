// The demo scene's data: shown until the game's own scenes exist.
#pragma once

#include "content/SceneContent.h"

#include "board/BlockType.h"
#include "board/SquareCoordinate.h"

#include <cstdint>
#include <span>

namespace content {

// One block of the demo board: colour index, shape and its lower-left square.
struct DemoBlock {
    int32_t color = 0;
    BlockType type = BlockType::One_Square;
    SquareCoordinate at{};
};

class DemoScene {
public:
    DemoScene() = delete;

    // The board with blocks of every colour, the title, a burst now and then, and the music.
    static void Build(const SceneContent& content);

    // The demo board: resting blocks on the lower rows, waiting blocks on the two top rows.
    [[nodiscard]] static std::span<const DemoBlock> Blocks();
};

} // namespace content
