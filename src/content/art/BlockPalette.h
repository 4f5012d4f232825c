// The six block colours as the art sees them: the game's display colours by colour index, the
// inner mark that tells each normal colour apart without hue, and the names used for images.
#pragma once

#include "content/art/Paint.h"
#include "engine/base/Vector.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace content {

inline constexpr int32_t ColorCount = 6;
inline constexpr int32_t RainbowColorIndex = 5;

// The game's full-strength display colours by colour index (the block colour table holds the
// same values); index 5, the rainbow, is drawn as a gradient and has black here.
inline constexpr std::array<engine::Color, ColorCount> BlockDisplayColors = {{
    {0.8509804f, 0.0f, 0.02352941f, 1.0f},
    {0.0f, 0.7843137f, 1.0f, 1.0f},
    {0.0f, 0.5647059f, 0.01154211f, 1.0f},
    {1.0f, 0.5137255f, 0.8784314f, 1.0f},
    {0.7019608f, 0.4196078f, 0.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
}};

// The names of the explosion effects by colour index, which also name the colours in images.
inline constexpr std::array<std::string_view, ColorCount> ColorNames = {
    "Orange", "Blue", "Green", "Pink", "Yellow", "Rainbow",
};

// A mark drawn in the middle of every cell, so that the colours stay apart for players who
// cannot tell the hues apart.
enum class CellMark { Dot, Ring, Diamond, Bars, Cross, Star };

inline constexpr std::array<CellMark, ColorCount> CellMarks = {
    CellMark::Dot, CellMark::Ring, CellMark::Diamond, CellMark::Bars, CellMark::Cross, CellMark::Star,
};

// The tone a normal colour is drawn in: its own hue and saturation, lifted to a brightness that
// reads well on the dark board. For the rainbow index, a middle tone of the gradient.
[[nodiscard]] paint::Rgba BlockTone(int32_t colorIndex);

// The rainbow gradient at a point 0 .. 1 along it.
[[nodiscard]] paint::Rgba RainbowTone(float along);

} // namespace content
