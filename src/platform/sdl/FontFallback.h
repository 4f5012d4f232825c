// The face that draws each character: the game's own font where it has the glyph, otherwise
// the first installed font fontconfig finds for it (CJK, emoji, Arabic ...), each looked up once.
#pragma once

#include "platform/sdl/SdlHandles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class FontFallback {
public:
    // No installed face has the character.
    static constexpr int32_t NoFace = -1;
    // The game's own font.
    static constexpr int32_t PrimaryFace = 0;
    // How many of fontconfig's candidates are opened for one character at most.
    static constexpr int32_t CandidatesTried = 32;

    // TTF_Init must have run.
    explicit FontFallback(std::string primaryFile);
    ~FontFallback();
    FontFallback(const FontFallback&) = delete;
    FontFallback& operator=(const FontFallback&) = delete;

    // The face that has a glyph for the character: PrimaryFace when the game's font has one,
    // but for an emoji a colour face first, where one is installed.
    [[nodiscard]] int32_t FaceFor(char32_t character);
    [[nodiscard]] static bool IsEmoji(char32_t character);
    [[nodiscard]] bool HasGlyph(int32_t face, char32_t character);
    [[nodiscard]] const std::string& FaceFile(int32_t face) const { return _faces.at(face).file; }
    // A face of bitmaps of one size (colour emoji): it opens at that size whatever is asked, and
    // its glyphs are scaled to the line.
    [[nodiscard]] bool IsFixedSize(int32_t face) const { return _faces.at(face).fixedSize; }
    [[nodiscard]] size_t FaceCount() const { return _faces.size(); }
    // The face opened at this pixel size, kept for later lines; null if it cannot be opened.
    [[nodiscard]] TTF_Font* Font(int32_t face, int32_t pixelSize);

private:
    struct Face {
        std::string file;
        long index = 0;   // the face's number in a collection (.ttc)
        FontHandle probe; // opened once to ask for glyphs
        bool fixedSize = false;
    };
    struct FcState;

    // The first face fontconfig offers that has the character (only colour ones for `colour`).
    [[nodiscard]] int32_t LookUp(char32_t character, bool colour);
    [[nodiscard]] int32_t AddFace(const std::string& file, long index);

    std::vector<Face> _faces;
    std::unordered_map<char32_t, int32_t> _chosen;
    std::unordered_map<int64_t, FontHandle> _fonts; // by face and size
    std::unique_ptr<FcState> _fc;                   // made at the first character the game's font lacks
};

} // namespace platform
