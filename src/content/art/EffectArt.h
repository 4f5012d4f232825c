// The art of the board's effects: explosion particles per colour, the landing-hint square, the
// suggestion's hint arrow and the warning layer.
#pragma once

#include "engine/render/Image.h"

#include <cstdint>

namespace content {

class EffectArt {
public:
    // A glowing spark with four flares: white core, the colour's halo (a rainbow halo for index 5).
    [[nodiscard]] static engine::Image MakeSpark(int32_t colorIndex, int32_t size);
    // A small chip of a block in the colour, with the block's bevel.
    [[nodiscard]] static engine::Image MakeShard(int32_t colorIndex, int32_t size);
    // A soft white ring for the shock wave of a burst; tinted when drawn.
    [[nodiscard]] static engine::Image MakeRing(int32_t size);
    // One board square's highlight for the landing hint: a pale square with a bright border.
    [[nodiscard]] static engine::Image MakeHintSquare(int32_t cellPixels);
    // The round back of the hint arrow, white so that the block's colour tints it.
    [[nodiscard]] static engine::Image MakeHintArrowBackground(int32_t size);
    // The arrow itself, pointing right, white with a dark outline so it stays readable when tinted.
    [[nodiscard]] static engine::Image MakeHintArrow(int32_t size);
    // A red glow over the board's edges, strongest over the top rows, for the stack-too-high warning.
    [[nodiscard]] static engine::Image MakeWarningLayer(int32_t columns, int32_t rows, int32_t cellPixels);
};

} // namespace content
