// fontconfig lookup of a font family's regular face; in the browser, the page's own font file.
#include "platform/sdl/FontLocator.h"

#include "engine/base/Work.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <memory>
#include <strings.h>
#include <unistd.h>

namespace platform {

#if defined(__EMSCRIPTEN__)

// The page packs the default family's regular face into its virtual file system (scripts/web):
// it has no fonts of the system to look in.
std::optional<std::string> FontLocator::FindFamily(const std::string& family) {
    if (strcasecmp(family.c_str(), DefaultFamily) != 0 || access(BundledFontFile, R_OK) != 0) {
        return std::nullopt;
    }
    return std::string(BundledFontFile);
}

#else

namespace {
// Resolves a family name to a readable font file: fontconfig picks its best match, which is then
// refused if it belongs to another family. This deleter frees configurations and patterns on every
// early return. StartFinding runs the same lookup on another thread and shares its result.
struct FcDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
} // namespace

std::optional<std::string> FontLocator::FindFamily(const std::string& family) {
    // A private configuration, destroyed after the lookup, keeps fontconfig's caches out of the
    // game's lifetime.
    const std::unique_ptr<FcConfig, FcDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        return std::nullopt;
    }
    const std::unique_ptr<FcPattern, FcDeleter> pattern(FcPatternBuild(
        nullptr, FC_FAMILY, FcTypeString, reinterpret_cast<const FcChar8*>(family.c_str()), FC_WEIGHT,
        FcTypeInteger, FC_WEIGHT_REGULAR, FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN, nullptr));
    if (!pattern) {
        return std::nullopt;
    }
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, FcDeleter> match(FcFontMatch(config.get(), pattern.get(), &result));
    if (!match || result != FcResultMatch) {
        return std::nullopt;
    }
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    if (strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) != 0) {
        return std::nullopt;
    }
    std::string path(reinterpret_cast<const char*>(file));
    if (access(path.c_str(), R_OK) != 0) {
        return std::nullopt;
    }
    return path;
}

#endif

FontLocator::Lookup FontLocator::StartFinding(const std::string& family) {
    return engine::StartWork([family] { return FindFamily(family); }).share();
}

} // namespace platform
