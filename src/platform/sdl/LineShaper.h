// One line of text in any script made into pictures: cut into runs by direction, each run into
// pieces by the face that has its characters and by script, each piece shaped by HarfBuzz
// (through SDL_ttf) in its direction, and the pieces put side by side in visual order.
#pragma once

#include "platform/sdl/FontFallback.h"
#include "platform/sdl/SdlHandles.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class LineShaper {
public:
    // TTF_Init must have run.
    explicit LineShaper(std::string primaryFile) : _fallback(std::move(primaryFile)) {}

    // The line, white on clear for tinting (`mono`), and its colour glyphs (emoji) apart, in
    // their own colours and to be drawn untinted over it (`colour`, null when it has none). Both
    // are as wide as the line and as high as the game's font at this size (`primary`).
    struct Shaped {
        SurfaceHandle mono;
        SurfaceHandle colour;
    };
    // A line the game's font draws alone, left to right, is rendered by it in one call as
    // before; anything else is composed piece by piece. A character no installed face has is
    // shown as the replacement mark, never as an empty box.
    [[nodiscard]] Shaped Render(TTF_Font* primary, int32_t pixelSize, std::string_view line);

    [[nodiscard]] FontFallback& Fallback() { return _fallback; }

    // The script tag HarfBuzz shapes a character's piece with ("Arab", "Hani" ...), or null for
    // a character of no script of its own (spaces, digits, symbols) or a script drawn alike
    // under any tag.
    [[nodiscard]] static const char* ScriptOf(char32_t character);

private:
    FontFallback _fallback;
};

} // namespace platform
