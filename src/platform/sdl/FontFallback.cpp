// Per-character font choice through fontconfig, cached per character, face and size. A page has
// no installed fonts to ask: there the game's own font draws what it has, the rest is the mark.
#include "platform/sdl/FontFallback.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <utility>

namespace platform {

namespace {
// The size a face is opened at to ask for glyphs and to tell a fixed one: any size would do.
constexpr int32_t ProbePixels = 16;
constexpr int32_t LargeProbePixels = 48;

#if !defined(__EMSCRIPTEN__)
struct FcDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
#endif

int64_t FontKey(int32_t face, int32_t size) {
    return (static_cast<int64_t>(face) << 32) | static_cast<uint32_t>(size);
}
} // namespace

#if defined(__EMSCRIPTEN__)
struct FontFallback::FcState {};

int32_t FontFallback::LookUp(char32_t /*character*/, bool /*colour*/) { return NoFace; }
#else
struct FontFallback::FcState {
    std::unique_ptr<FcConfig, FcDeleter> config;
};
#endif

FontFallback::FontFallback(std::string primaryFile) { static_cast<void>(AddFace(primaryFile, 0)); }

FontFallback::~FontFallback() = default;

int32_t FontFallback::AddFace(const std::string& file, long index) {
    for (size_t i = 0; i < _faces.size(); ++i) {
        if (_faces[i].file == file && _faces[i].index == index) {
            return static_cast<int32_t>(i);
        }
    }
    Face face;
    face.file = file;
    face.index = index;
    face.probe.reset(TTF_OpenFontIndex(file.c_str(), ProbePixels, index));
    if (face.probe) {
        const FontHandle large(TTF_OpenFontIndex(file.c_str(), LargeProbePixels, index));
        face.fixedSize = large && TTF_FontHeight(large.get()) == TTF_FontHeight(face.probe.get());
    }
    _faces.push_back(std::move(face));
    return static_cast<int32_t>(_faces.size() - 1);
}

bool FontFallback::HasGlyph(int32_t face, char32_t character) {
    if (face < 0 || static_cast<size_t>(face) >= _faces.size() || !_faces[face].probe) {
        return false;
    }
    return TTF_GlyphIsProvided32(_faces[face].probe.get(), static_cast<Uint32>(character)) != 0;
}

bool FontFallback::IsEmoji(char32_t character) {
    // The pictographs, emoticons, transport and map symbols, and the supplemental symbols: shown
    // as emoji by default, so a colour face is asked for first. (The older dingbats and
    // miscellaneous symbols read as text unless a variation selector asks otherwise.)
    return (character >= 0x1F000 && character <= 0x1FAFF);
}

int32_t FontFallback::FaceFor(char32_t character) {
    const bool emoji = IsEmoji(character);
    if (!emoji && HasGlyph(PrimaryFace, character)) {
        return PrimaryFace;
    }
    if (const auto found = _chosen.find(character); found != _chosen.end()) {
        return found->second;
    }
    int32_t face = emoji ? LookUp(character, true) : NoFace;
    if (face == NoFace && HasGlyph(PrimaryFace, character)) {
        face = PrimaryFace;
    }
    if (face == NoFace) {
        face = LookUp(character, false);
    }
    _chosen.emplace(character, face);
    return face;
}

#if !defined(__EMSCRIPTEN__)
int32_t FontFallback::LookUp(char32_t character, bool colour) {
    if (!_fc) {
        _fc = std::make_unique<FcState>();
        _fc->config.reset(FcInitLoadConfigAndFonts());
    }
    if (!_fc->config) {
        return NoFace;
    }
    const std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternCreate());
    const std::unique_ptr<FcCharSet, FcDeleter> wanted(FcCharSetCreate());
    if (!pattern || !wanted || FcCharSetAddChar(wanted.get(), character) == FcFalse ||
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get()) == FcFalse) {
        return NoFace;
    }
    FcConfigSubstitute(_fc->config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, FcDeleter> sorted(
        FcFontSort(_fc->config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) {
        return NoFace;
    }
    int32_t tried = 0;
    for (int i = 0; i < sorted->nfont && tried < CandidatesTried; ++i) {
        FcPattern* candidate = sorted->fonts[i];
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch ||
            FcCharSetHasChar(has, character) == FcFalse) {
            continue;
        }
        FcBool isColour = FcFalse;
        if (colour &&
            (FcPatternGetBool(candidate, FC_COLOR, 0, &isColour) != FcResultMatch || isColour == FcFalse)) {
            continue;
        }
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        ++tried;
        // fontconfig's character set is trusted only as far as the font itself confirms it.
        const int32_t face = AddFace(reinterpret_cast<const char*>(file), index);
        if (HasGlyph(face, character)) {
            return face;
        }
    }
    return NoFace;
}
#endif

TTF_Font* FontFallback::Font(int32_t face, int32_t pixelSize) {
    if (face < 0 || static_cast<size_t>(face) >= _faces.size() || !_faces[face].probe) {
        return nullptr;
    }
    // A face of one size opens alike at any: one font serves every size asked of it.
    const int64_t key = FontKey(face, _faces[face].fixedSize ? 0 : pixelSize);
    if (const auto found = _fonts.find(key); found != _fonts.end()) {
        return found->second.get();
    }
    FontHandle font(TTF_OpenFontIndex(_faces[face].file.c_str(), pixelSize, _faces[face].index));
    TTF_Font* raw = font.get();
    _fonts.emplace(key, std::move(font)); // a failure is kept too, so it is not tried every line
    return raw;
}

} // namespace platform
