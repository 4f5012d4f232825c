// The game's icon, for the window, the desktop entry and the app stores: a few glowing blocks
// of the game's own art stacked on a dark tile, as they would lie on the board.
#pragma once

#include "engine/render/Image.h"

#include <array>
#include <cstdint>

namespace content {

class AppIcon {
public:
    // The square sizes of the desktop's icon theme, smallest first.
    static constexpr std::array<int32_t, 10> ThemeSizes = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
    static constexpr int32_t MinPixels = 16;

    // The icon at pixels x pixels (at least MinPixels), drawn afresh at that size so the
    // small ones stay sharp instead of being shrunk from a large one.
    [[nodiscard]] static engine::Image Draw(int32_t pixels);
};

} // namespace content
