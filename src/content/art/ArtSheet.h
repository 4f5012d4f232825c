// The contact sheet of the game's art: every sprite of the library in a labelled grid, drawn by
// the engine's renderer on an interface canvas of one canvas unit per output pixel, so the art
// can be looked at in one picture.
#pragma once

#include "content/art/SpriteLibrary.h"

#include "engine/render/RenderBackend.h"

#include <cstddef>
#include <cstdint>

namespace content {

class ArtSheet {
public:
    static constexpr int32_t Columns = 10;
    static constexpr int32_t Gap = 8;        // between cells and around the sheet
    static constexpr int32_t BoxWidth = 190; // where a sprite is shown, at most at its own size
    static constexpr int32_t BoxHeight = 150;
    static constexpr int32_t LabelHeight = 34; // two lines of the sprite's name under the box
    static constexpr int32_t LabelSize = 12;
    static constexpr float MinimumSide = 64.0f; // smaller sprites are shown enlarged to this

    // The output size that holds this many cells.
    [[nodiscard]] static engine::PixelSize Size(size_t spriteCount);
    // Builds the sheet's objects in the running engine: a camera, a canvas, and per sprite, in the
    // library's order, a checkered box with the sprite inside (shape kept: at its own size, shrunk
    // to fit the box, or enlarged to MinimumSide when tiny) and its name below. The output must be
    // Size(sprites.Names().size()).
    static void Build(const SpriteLibrary& sprites);
    // The label of a name in two lines: its last part that is not a frame number below, the rest
    // above ("Block/Orange" over "Four_Square", "Electric/0" over "Three_Square_Horizontal").
    [[nodiscard]] static std::string Label(const std::string& name);
};

} // namespace content
