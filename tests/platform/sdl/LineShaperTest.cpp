// Text in any script: every character of names in many scripts drawn by a face that has it,
// Arabic joined and placed right to left, emoji in colour at the line's height, a character no
// face has shown as the replacement mark, and a line of the game's own font drawn as before.
#include "platform/sdl/LineShaper.h"

#include "platform/sdl/FontLocator.h"

#include "engine/base/TextDirection.h"
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using platform::FontFallback;
using platform::LineShaper;
using platform::SurfaceHandle;

namespace {

constexpr int32_t Pixels = 40;

class LineShaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        const std::optional<std::string> file =
            platform::FontLocator::FindFamily(platform::FontLocator::DefaultFamily);
        ASSERT_TRUE(file) << "install " << platform::FontLocator::DefaultFontPackage;
        _shaper.emplace(*file);
        _primary.reset(TTF_OpenFont(file->c_str(), Pixels));
        ASSERT_TRUE(_primary);
    }
    void TearDown() override {
        _primary.reset();
        _shaper.reset();
        TTF_Quit();
    }

    [[nodiscard]] LineShaper::Shaped Render(const std::string& line) {
        return _shaper->Render(_primary.get(), Pixels, line);
    }
    [[nodiscard]] int Width(const std::string& line) {
        const LineShaper::Shaped shaped = Render(line);
        return shaped.mono ? shaped.mono->w : 0;
    }

    std::optional<LineShaper> _shaper;
    platform::FontHandle _primary;
};

// The surface's pixels as ARGB words, for comparing two pictures.
std::vector<Uint32> Pixels32(SDL_Surface* surface) {
    std::vector<Uint32> pixels;
    const SurfaceHandle argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        return pixels;
    }
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        pixels.insert(pixels.end(), row, row + argb->w);
    }
    return pixels;
}

int InkedPixels(SDL_Surface* surface) {
    int inked = 0;
    for (const Uint32 pixel : Pixels32(surface)) {
        inked += (pixel >> 24) > 0 ? 1 : 0;
    }
    return inked;
}

} // namespace

TEST_F(LineShaperTest, EveryCharacterOfNamesInManyScriptsIsDrawnByAFaceThatHasIt) {
    const std::vector<std::string> names = {
        "张伟",      "王小明",      "さくら",    "민준",       "محمد",   "فاطمة الزهراء",
        "שרה",       "Ζωή",         "Зоя",       "Zoë",        "😀🎮🚀",    "🌟",
        "Ali علي 😀", "Lena 🌟 لينا", "张 😀 محمد", "Ayşe Çelik", "Nguyễn", "12 محمد 34",
    };
    FontFallback& fallback = _shaper->Fallback();
    for (const std::string& name : names) {
        for (size_t at = 0; at < name.size(); at += engine::Utf8SequenceLength(name, at)) {
            const char32_t character = engine::Utf8CodePointAt(name, at);
            const int32_t face = fallback.FaceFor(character);
            ASSERT_NE(face, FontFallback::NoFace)
                << name << ": U+" << std::hex << static_cast<uint32_t>(character);
            EXPECT_TRUE(fallback.HasGlyph(face, character))
                << name << ": U+" << std::hex << static_cast<uint32_t>(character) << " in "
                << fallback.FaceFile(face);
        }
        const LineShaper::Shaped shaped = Render(name);
        ASSERT_TRUE(shaped.mono) << name;
        EXPECT_EQ(shaped.mono->h, TTF_FontHeight(_primary.get())) << name;
        EXPECT_GT(InkedPixels(shaped.mono.get()) + (shaped.colour ? InkedPixels(shaped.colour.get()) : 0), 0)
            << name;
    }
    // The game's font draws Latin, Greek, Cyrillic, Hebrew and Arabic itself; CJK and emoji
    // come from other faces.
    EXPECT_EQ(fallback.FaceFor(U'Z'), FontFallback::PrimaryFace);
    EXPECT_EQ(fallback.FaceFor(U'\u0645'), FontFallback::PrimaryFace);
    EXPECT_NE(fallback.FaceFor(U'\u5F20'), FontFallback::PrimaryFace);
    EXPECT_NE(fallback.FaceFor(U'\U0001F600'), FontFallback::PrimaryFace);
}

TEST_F(LineShaperTest, ArabicLettersAreJoinedIntoTheirWord) {
    // The joined word is not its four letters set side by side in their lone forms.
    const std::string word = "محمد";
    int isolated = 0;
    for (const char* letter : {"م", "ح", "م", "د"}) {
        isolated += Width(letter);
    }
    const int joined = Width(word);
    EXPECT_GT(joined, 0);
    EXPECT_NE(joined, isolated);
    EXPECT_NE(Pixels32(Render(word).mono.get()), Pixels32(Render("م ح م د").mono.get()));
}

TEST_F(LineShaperTest, ALatinWordStandsLeftOfAnArabicOneEitherWayRound) {
    // "Ali" typed before or after the Arabic word: in an Arabic line the Latin word comes at
    // the left, as it does in a Latin line that starts with it.
    const LineShaper::Shaped latinFirst = Render("Ali علي");
    const LineShaper::Shaped arabicFirst = Render("علي Ali");
    ASSERT_TRUE(latinFirst.mono && arabicFirst.mono);
    EXPECT_EQ(latinFirst.mono->w, arabicFirst.mono->w);
    const std::vector<Uint32> latin = Pixels32(Render("Ali").mono.get());
    const int latinWidth = Width("Ali");
    // The leftmost columns of both lines are the Latin word's.
    for (const LineShaper::Shaped* shaped : {&latinFirst, &arabicFirst}) {
        const std::vector<Uint32> line = Pixels32(shaped->mono.get());
        for (int y = 0; y < shaped->mono->h; ++y) {
            for (int x = 0; x < latinWidth; ++x) {
                ASSERT_EQ(line[static_cast<size_t>(y * shaped->mono->w + x)],
                          latin[static_cast<size_t>(y * latinWidth + x)])
                    << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(LineShaperTest, EmojiComeInColourAtTheLinesHeight) {
    const LineShaper::Shaped shaped = Render("😀");
    ASSERT_TRUE(shaped.mono);
    ASSERT_TRUE(shaped.colour) << "no colour face drew the emoji";
    EXPECT_EQ(shaped.colour->h, TTF_FontHeight(_primary.get()));
    EXPECT_EQ(shaped.colour->w, shaped.mono->w);
    EXPECT_GT(InkedPixels(shaped.colour.get()), 0);
    EXPECT_EQ(InkedPixels(shaped.mono.get()), 0) << "nothing of it is tinted";
    // Beside Latin text, the letters stay in the tinted picture and the emoji in the other.
    const LineShaper::Shaped mixed = Render("Zoë 😀");
    ASSERT_TRUE(mixed.colour);
    EXPECT_GT(InkedPixels(mixed.mono.get()), 0);
}

TEST_F(LineShaperTest, ACharacterNoFaceHasIsShownAsTheReplacementMark) {
    // A code point of the last private-use plane: no installed font has it.
    EXPECT_EQ(_shaper->Fallback().FaceFor(U'\U0010FFFD'), FontFallback::NoFace);
    const LineShaper::Shaped unknown = Render("A\U0010FFFD");
    const LineShaper::Shaped mark = Render("A\uFFFD");
    ASSERT_TRUE(unknown.mono && mark.mono);
    EXPECT_EQ(Pixels32(unknown.mono.get()), Pixels32(mark.mono.get()));
}

TEST_F(LineShaperTest, ALineOfTheGamesOwnFontIsDrawnAsItAlwaysWas) {
    for (const char* line : {"Glow Tile Cascade", "Score 12,345", "Zoë Ωμέγα Жук"}) {
        const SurfaceHandle plain(
            TTF_RenderUTF8_Blended(_primary.get(), line, SDL_Color{255, 255, 255, 255}));
        const LineShaper::Shaped shaped = Render(line);
        ASSERT_TRUE(plain && shaped.mono) << line;
        EXPECT_FALSE(shaped.colour) << line;
        EXPECT_EQ(Pixels32(shaped.mono.get()), Pixels32(plain.get())) << line;
    }
}
