// The looks of a block drawn from its cells: the coloured block sprite, its shadow, its game-over
// overlay, the suggestion ghost and the electric effect of a rainbow combo.
#pragma once

#include "board/types/SquareCoordinate.h"
#include "content/art/BlockPalette.h"
#include "engine/render/Image.h"

#include <array>
#include <cstdint>
#include <span>

namespace content {

class BlockArt {
public:
    // Every image is the shape's bounding box, cellPixels square pixels per cell, so the centre of
    // the image is the centre of the bounding box. Pixels outside the shape's cells are clear.

    // The block of one colour index (0 to 4 normal colours, 5 rainbow): rounded corners, a light
    // bevel, a soft glow in the gap around it, and a mark per colour in every cell; opaque inside.
    [[nodiscard]] static engine::Image Make(std::span<const SquareCoordinate> cells, int32_t colorIndex,
                                            int32_t cellPixels);
    // The same for every colour index at once, cheaper than six calls: index i is colour i.
    [[nodiscard]] static std::array<engine::Image, ColorCount>
    MakeEveryColor(std::span<const SquareCoordinate> cells, int32_t cellPixels);
    // A dark, soft silhouette for the place a dragged block left.
    [[nodiscard]] static engine::Image MakeShadow(std::span<const SquareCoordinate> cells,
                                                  int32_t cellPixels);
    // The cracked grey stone a block turns into when the game is lost.
    [[nodiscard]] static engine::Image MakeGameOver(std::span<const SquareCoordinate> cells,
                                                    int32_t cellPixels);
    // A pale outlined ghost that shows where a suggested move puts the block.
    [[nodiscard]] static engine::Image MakeGhost(std::span<const SquareCoordinate> cells, int32_t cellPixels);
    // Lightning over the block before a rainbow combo takes it; frames differ in their bolts.
    [[nodiscard]] static engine::Image MakeElectric(std::span<const SquareCoordinate> cells,
                                                    int32_t cellPixels, int32_t frame);

    // The gap between a block's outline and the edge of its cells, in cells.
    static constexpr float Inset = 0.075f;
    static constexpr float CornerRadius = 0.16f;
};

} // namespace content
