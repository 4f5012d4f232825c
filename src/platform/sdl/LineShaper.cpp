// Composing a line from shaped pieces of several faces and directions.
#include "platform/sdl/LineShaper.h"

#include "engine/base/TextDirection.h"
#include "engine/base/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// What the game's font is told when no script is named: the same shaping as a line it draws
// alone.
constexpr const char* DefaultScript = "Zzzz";
// Stands in for a character that FaceFor answers with NoFace. It goes through FaceFor too, since
// the game's font may lack it, and Render falls back to '?' when no face has it either.
constexpr char32_t ReplacementCharacter = 0xFFFD;

// A stretch of text drawn in one TTF_RenderUTF8_Blended call, so it has one face, one direction
// and at most one script. A null script means no character so far belongs to a listed one. The
// text stays in reading order, even for right to left.
struct Piece {
    int32_t face = FontFallback::NoFace;
    const char* script = nullptr;
    bool rightToLeft = false;
    std::string text;
};

// Encodes one code point in one to four bytes, the lead byte telling how many. U+20AC takes the
// three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void AppendUtf8(std::string& out, char32_t character) {
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// True when any pixel is not a shade of white: the piece came from a colour face.
bool HasColour(SDL_Surface* surface) {
    // Converted first so the shifts below find each channel whatever format the font rendered in.
    // If this or the lock fails, the piece counts as white.
    const SurfaceHandle argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb || SDL_LockSurface(argb.get()) != 0) {
        return false;
    }
    bool colour = false;
    for (int y = 0; y < argb->h && !colour; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            const Uint32 pixel = row[x];
            const Uint32 red = (pixel >> 16) & 0xFF;
            const Uint32 green = (pixel >> 8) & 0xFF;
            const Uint32 blue = pixel & 0xFF;
            // A fully clear pixel is skipped because its colour is never seen. White text keeps
            // its three channels equal at every alpha, so one unequal pixel settles it.
            if ((pixel >> 24) != 0 && (red != green || green != blue)) {
                colour = true;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb.get());
    return colour;
}

// The surface smoothly scaled to the height, keeping its proportions.
SurfaceHandle ScaledToHeight(SDL_Surface* surface, int32_t height) {
    if (surface->h <= 0 || height <= 0) {
        return {};
    }
    // The product is taken in 64 bits so it cannot overflow before the division. A 136 by 128
    // glyph at height 20 gives 2720 / 128 = 21. At least one column is kept, however narrow the
    // source.
    const int32_t width =
        std::max(1, static_cast<int32_t>(static_cast<int64_t>(surface->w) * height / surface->h));
    // The linear stretch needs both surfaces in the same 32-bit format, so the source is converted
    // to match the target.
    SurfaceHandle source(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    SurfaceHandle scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!source || !scaled || SDL_SoftStretchLinear(source.get(), nullptr, scaled.get(), nullptr) != 0) {
        return {};
    }
    return scaled;
}

} // namespace

// Searches inclusive ranges in turn. Null is a working answer, not an error: Render lets such a
// character join a piece of any script in the same face.
const char* LineShaper::ScriptOf(char32_t c) {
    struct Span {
        char32_t first;
        char32_t last;
        const char* script;
    };
    static constexpr Span Spans[] = {
        {0x0590, 0x05FF, "Hebr"},   {0x0600, 0x06FF, "Arab"}, {0x0700, 0x074F, "Syrc"},
        {0x0750, 0x077F, "Arab"},   {0x0780, 0x07BF, "Thaa"}, {0x08A0, 0x08FF, "Arab"},
        {0x0900, 0x097F, "Deva"},   {0x0980, 0x09FF, "Beng"}, {0x0E00, 0x0E7F, "Thai"},
        {0x1100, 0x11FF, "Hang"},   {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"},
        {0x3400, 0x4DBF, "Hani"},   {0x4E00, 0x9FFF, "Hani"}, {0xAC00, 0xD7AF, "Hang"},
        {0xFB1D, 0xFB4F, "Hebr"},   {0xFB50, 0xFDFF, "Arab"}, {0xFE70, 0xFEFF, "Arab"},
        {0x20000, 0x2FFFF, "Hani"},
    };
    for (const Span& span : Spans) {
        if (c >= span.first && c <= span.last) {
            return span.script;
        }
    }
    return nullptr;
}

// Works in two walks over the text: the first only decides whether the primary font can draw the
// line alone, the second cuts it into pieces. The pieces are all rendered before the pictures are
// made, because the width is the sum of theirs. Both surfaces are null for a null font, an empty
// line or one where no piece could be drawn.
LineShaper::Shaped LineShaper::Render(TTF_Font* primary, int32_t pixelSize, std::string_view line) {
    Shaped shaped;
    if (primary == nullptr || line.empty()) {
        return shaped;
    }
    const std::string text(line);
    bool alone = true;
    for (size_t at = 0; at < text.size() && alone;) {
        // At least one byte is taken, so the walk still advances if the sequence length comes back
        // as 0.
        const size_t length = std::max<size_t>(engine::Utf8SequenceLength(text, at), 1);
        const char32_t character = engine::Utf8CodePointAt(text, at);
        // One right-to-left character rules out the short path even when the primary font has its
        // glyph, because the direction must then be set piece by piece.
        alone = engine::DirectionOf(character) != engine::CharacterDirection::RightToLeft &&
                _fallback.FaceFor(character) == FontFallback::PrimaryFace;
        at += length;
    }
    if (alone) {
        shaped.mono.reset(TTF_RenderUTF8_Blended(primary, text.c_str(), SDL_Color{255, 255, 255, 255}));
        return shaped;
    }

    // The pieces, left to right.
    std::vector<Piece> pieces;
    for (const engine::DirectionalRun& run : engine::VisualRuns(text)) {
        std::vector<Piece> runPieces;
        for (size_t at = run.begin; at < run.end;) {
            const size_t length = std::max<size_t>(engine::Utf8SequenceLength(text, at), 1);
            char32_t character = engine::Utf8CodePointAt(text, at);
            at += length;
            const engine::CharacterDirection direction = engine::DirectionOf(character);
            Piece* current = runPieces.empty() ? nullptr : &runPieces.back();
            // A mark, a space or a sign (not an emoji, which asks for its colour face) stays in the
            // piece before it when that face has it, so a word is shaped whole; a mark that face
            // lacks is left out rather than shown as a box.
            if (direction == engine::CharacterDirection::Mark) {
                // A mark that opens a run has no piece to sit on and is left out as well.
                if (current != nullptr && _fallback.HasGlyph(current->face, character)) {
                    AppendUtf8(current->text, character);
                }
                continue;
            }
            // A fixed-size face is not extended this way: a space or sign after an emoji would
            // otherwise be drawn from its bitmaps and scaled with them.
            if (current != nullptr && direction == engine::CharacterDirection::Neutral &&
                !FontFallback::IsEmoji(character) && !_fallback.IsFixedSize(current->face) &&
                _fallback.HasGlyph(current->face, character)) {
                AppendUtf8(current->text, character);
                continue;
            }
            int32_t face = _fallback.FaceFor(character);
            if (face == FontFallback::NoFace) {
                character = ReplacementCharacter;
                face = _fallback.FaceFor(character);
                if (face == FontFallback::NoFace) {
                    character = U'?';
                    face = FontFallback::PrimaryFace;
                }
            }
            // Read after any substitution above, so a replaced character carries no script and
            // does not split a piece on that account.
            const char* script = ScriptOf(character);
            // Only two named and different scripts split a face's text. A piece with no script
            // that meets U+3042 becomes "Hira"; a following U+4E00 is "Hani" and starts a new
            // piece.
            if (current != nullptr && current->face == face &&
                (script == nullptr || current->script == nullptr ||
                 std::strcmp(script, current->script) == 0)) {
                if (current->script == nullptr) {
                    current->script = script;
                }
                AppendUtf8(current->text, character);
                continue;
            }
            runPieces.push_back({face, script, run.rightToLeft, {}});
            AppendUtf8(runPieces.back().text, character);
        }
        // Pieces were gathered in reading order, but the first one read stands rightmost, so A, B,
        // C is placed as C, B, A. The text inside each is left alone, as shaping lays it out.
        if (run.rightToLeft) {
            std::reverse(runPieces.begin(), runPieces.end());
        }
        for (Piece& piece : runPieces) {
            pieces.push_back(std::move(piece));
        }
    }

    const int32_t height = TTF_FontHeight(primary);
    const int32_t ascent = TTF_FontAscent(primary);
    struct Placed {
        SurfaceHandle surface;
        int32_t y = 0;
        bool colour = false;
    };
    std::vector<Placed> placed;
    int32_t width = 0;
    bool anyColour = false;
    for (const Piece& piece : pieces) {
        TTF_Font* font = _fallback.Font(piece.face, pixelSize);
        if (font == nullptr || piece.text.empty()) {
            continue;
        }
        // The fallback keeps its fonts open between pieces and lines, and a font remembers its
        // last direction and script, so both are set every time.
        TTF_SetFontDirection(font, piece.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, piece.script != nullptr ? piece.script : DefaultScript);
        SurfaceHandle surface(
            TTF_RenderUTF8_Blended(font, piece.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface) {
            continue;
        }
        // Puts every face on the primary font's baseline. With a primary ascent of 15, a face of
        // ascent 12 starts at row 3, and one of 18 starts at -3, where the blit clips its top
        // rows.
        int32_t y = ascent - TTF_FontAscent(font);
        if (_fallback.IsFixedSize(piece.face) && surface->h != height) {
            surface = ScaledToHeight(surface.get(), height);
            y = 0;
            if (!surface) {
                continue;
            }
        }
        // Judged from the pixels rather than the face, so a glyph drawn only in greys goes into
        // the tinted picture.
        const bool colour = HasColour(surface.get());
        anyColour = anyColour || colour;
        width += surface->w;
        placed.push_back({std::move(surface), y, colour});
    }
    if (width <= 0) {
        return shaped;
    }
    shaped.mono.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (anyColour) {
        shaped.colour.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    }
    // Half a line is never returned: if either picture cannot be made, both come back null.
    if (!shaped.mono || (anyColour && !shaped.colour)) {
        return {};
    }
    int32_t x = 0;
    for (Placed& piece : placed) {
        // Copied as they are: the pieces stand side by side, and blending onto the clear
        // picture would darken their edges.
        SDL_SetSurfaceBlendMode(piece.surface.get(), SDL_BLENDMODE_NONE);
        // Rebuilt for each piece because the blit writes the clipped rectangle back into it; x
        // therefore advances by the surface's own width.
        SDL_Rect target{x, piece.y, piece.surface->w, piece.surface->h};
        // Both pictures share the same x, so a colour piece leaves a clear gap in the white one
        // and lines up when drawn over it.
        SDL_BlitSurface(piece.surface.get(), nullptr, piece.colour ? shaped.colour.get() : shaped.mono.get(),
                        &target);
        x += piece.surface->w;
    }
    return shaped;
}

} // namespace platform
