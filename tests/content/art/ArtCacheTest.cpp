// The art kept between runs: drawn and kept on a miss, read back pixel for pixel on a hit, and
// never taken from a file that is not whole, of this version, this size and this part.
#include "content/art/ArtCache.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using content::ArtCache;
using content::ArtLibrary;
namespace fs = std::filesystem;

namespace {

// Small boards: every test draws the home screen's art, whose interface images keep their size.
constexpr int32_t CellPixels = 16;
constexpr auto Home = static_cast<int32_t>(ArtLibrary::Part::Home);

const ArtLibrary& DrawnHome() {
    static const ArtLibrary art(CellPixels, ArtLibrary::Part::Home); // drawn once, with no cache
    return art;
}

// Every image of both libraries the same, by name, order, scale and pixel.
void ExpectSameArt(const ArtLibrary& expected, const ArtLibrary& actual) {
    ASSERT_EQ(expected.Names(), actual.Names());
    for (const std::string& name : expected.Names()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(expected.IsBoardScale(name), actual.IsBoardScale(name));
        const engine::Image want = expected.Get(name).WithPixels();
        const engine::Image got = actual.Get(name).WithPixels();
        ASSERT_EQ(want.width, got.width);
        ASSERT_EQ(want.height, got.height);
        ASSERT_FALSE(got.pixels.empty());
        EXPECT_TRUE(want.pixels == got.pixels);
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Warnings {
    std::vector<std::string> lines;
    ArtCache::Warn Hear() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

} // namespace

TEST(ArtCache, TheFolderIsTheCacheHomesGameFolderAndNoneWhereThereIsNoHomeOrItIsTurnedOff) {
    struct Case {
        const char* xdgCacheHome;
        const char* home;
        const char* noArtCache;
        std::optional<fs::path> folder;
    };
    const Case cases[] = {
        {"/xdg/cache", "/home/player", nullptr, fs::path("/xdg/cache/glowtile")},
        {"relative/cache", "/home/player", nullptr, fs::path("/home/player/.cache/glowtile")},
        {"", "/home/player", nullptr, fs::path("/home/player/.cache/glowtile")},
        {nullptr, "/home/player", "", fs::path("/home/player/.cache/glowtile")},
        {nullptr, "", nullptr, std::nullopt},
        {nullptr, nullptr, nullptr, std::nullopt},
        {"/xdg/cache", "/home/player", "1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgCacheHome ? c.xdgCacheHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(ArtCache::FolderFrom(c.xdgCacheHome, c.home, c.noArtCache), c.folder);
    }
}

TEST(ArtCache, AMissDrawsTheArtAndKeepsItAndAHitReadsTheSamePixelsWithoutWritingAgain) {
    const TemporaryDirectory folder;
    Warnings warnings;
    const ArtCache cache(folder.Path() / "glowtile", warnings.Hear());
    const fs::path file = cache.FileOf(Home, CellPixels);

    const ArtLibrary missed(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &cache);
    ExpectSameArt(DrawnHome(), missed);
    ASSERT_TRUE(fs::is_regular_file(file));
    const auto written = fs::last_write_time(file);
    // Nothing but the one file: the temporary one it was written under is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    const ArtLibrary hit(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &cache);
    ExpectSameArt(DrawnHome(), hit);
    EXPECT_EQ(fs::last_write_time(file), written);
    // Held as runs, the same pixels paint back.
    const ArtLibrary runs(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Runs, &cache);
    ExpectSameArt(DrawnHome(), runs);
    EXPECT_TRUE(warnings.lines.empty());
}

TEST(ArtCache, AFileOfThisVersionIsWhatTheLibraryShows) {
    // The library takes a whole file of its version as it is: what it shows is the file's.
    const TemporaryDirectory folder;
    const ArtCache cache(folder.Path());
    const auto writer = cache.Write(Home, CellPixels);
    ASSERT_TRUE(writer);
    const engine::Image red(3, 2, {255, 0, 0, 255});
    writer->Add("White", red, false);
    writer->Add("Block/Red/One_Square", engine::Image(CellPixels, CellPixels, {1, 2, 3, 4}), true);
    ASSERT_TRUE(writer->Commit());

    const ArtLibrary art(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &cache);
    ASSERT_EQ(art.Names(), (std::vector<std::string>{"White", "Block/Red/One_Square"}));
    EXPECT_TRUE(art.Get("White").pixels == red.pixels);
    EXPECT_FALSE(art.IsBoardScale("White"));
    EXPECT_TRUE(art.IsBoardScale("Block/Red/One_Square"));
}

TEST(ArtCache, AFileThatCannotBeTrustedWholeIsDrawnAgainAndWrittenAnew) {
    struct Case {
        const char* name;
        // Changes the kept file (or the cache that reads it) before the next start.
        std::function<void(const fs::path& file, const fs::path& folder)> spoil;
        std::string version = ArtCache::ThisVersion();
    };
    const Case cases[] = {
        {"missing", [](const fs::path& file, const fs::path&) { fs::remove(file); }},
        {"empty", [](const fs::path& file, const fs::path&) { WriteFile(file, ""); }},
        {"not art", [](const fs::path& file, const fs::path&) { WriteFile(file, "not a cache file\n"); }},
        {"cut short",
         [](const fs::path& file, const fs::path&) { fs::resize_file(file, fs::file_size(file) / 2); }},
        {"its digest cut off",
         [](const fs::path& file, const fs::path&) { fs::resize_file(file, fs::file_size(file) - 1); }},
        {"one pixel changed",
         [](const fs::path& file, const fs::path&) {
             std::string bytes = ReadFile(file);
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
             WriteFile(file, bytes);
         }},
        {"bytes after its end",
         [](const fs::path& file, const fs::path&) { WriteFile(file, ReadFile(file) + "more"); }},
        {"of another cell size",
         [](const fs::path& file, const fs::path&) {
             const std::string name = file.filename().string();
             const std::string other = name.substr(0, name.find("-16.")) + "-32.cache";
             fs::rename(file.parent_path() / other, file);
         }},
        {"a folder in its place",
         [](const fs::path& file, const fs::path&) {
             fs::remove(file);
             fs::create_directory(file);
             fs::create_directory(file / "inside");
         }},
        {"a pipe in its place",
         [](const fs::path& file, const fs::path&) {
             fs::remove(file);
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         }},
        {"of another version", [](const fs::path&, const fs::path&) {}, "an older art"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory folder;
        Warnings warnings;
        const ArtCache kept(folder.Path(), warnings.Hear());
        (void)ArtLibrary(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &kept);
        const fs::path file = kept.FileOf(Home, CellPixels);
        if (std::string(c.name) == "of another cell size") {
            // A whole file, of the home art at twice the cell size.
            (void)ArtLibrary(CellPixels * 2, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &kept);
        }
        ASSERT_TRUE(fs::is_regular_file(file));
        c.spoil(file, folder.Path());

        const ArtCache next(folder.Path(), warnings.Hear(), c.version);
        EXPECT_FALSE(next.Load(Home, CellPixels).has_value());
        if (std::string(c.name) == "a folder in its place") {
            // Cannot be written over: drawn, and the one line says so.
            ExpectSameArt(DrawnHome(),
                          ArtLibrary(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &next));
            EXPECT_EQ(warnings.lines.size(), 1U);
            continue;
        }
        ExpectSameArt(DrawnHome(),
                      ArtLibrary(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &next));
        // Written anew, whole: the next start reads it.
        const auto again = next.Load(Home, CellPixels);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->size(), DrawnHome().Names().size());
        EXPECT_TRUE(warnings.lines.empty());
    }
}

TEST(ArtCache, AFolderThatCannotBeWrittenLeavesTheArtDrawnAndSaysSoOnceOnOneLine) {
    struct Case {
        const char* name;
        fs::path (*folderIn)(const fs::path& root);
    };
    const Case cases[] = {
        {"a file where the folder goes",
         [](const fs::path& root) {
             WriteFile(root / "glowtile", "a file\n");
             return root / "glowtile";
         }},
        {"a file on its way",
         [](const fs::path& root) {
             WriteFile(root / "cache", "a file\n");
             return root / "cache" / "glowtile";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryDirectory root;
        Warnings warnings;
        const ArtCache cache(c.folderIn(root.Path()), warnings.Hear());
        ExpectSameArt(DrawnHome(),
                      ArtLibrary(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, &cache));
        // The rest of the art meets the same folder: still one line.
        (void)ArtLibrary(CellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Runs, &cache);
        ASSERT_EQ(warnings.lines.size(), 1U);
        EXPECT_NE(warnings.lines[0].find("cannot keep the art in " + cache.Folder().string()),
                  std::string::npos)
            << warnings.lines[0];
        EXPECT_EQ(warnings.lines[0].find('\n'), std::string::npos);
    }
}

TEST(ArtCache, TheSpritesOfBothPartsFromTheCacheArePaintedAsTheSpritesDrawn) {
    // The start-up's road: the home art, then the rest (held as runs), then a page made again as
    // a device that lost its textures asks for it.
    const auto pagesOf = [](const content::SpriteLibrary& sprites) {
        std::vector<std::vector<engine::Rgba8>> pages;
        for (const auto& page : sprites.Pages()) {
            pages.push_back(page->WithPixels().pixels);
            EXPECT_FALSE(pages.back().empty());
        }
        return pages;
    };
    const auto drawn = content::SpriteLibrary::HomeFirst(CellPixels);
    const auto expected = pagesOf(*drawn);

    const TemporaryDirectory folder;
    const auto cache = std::make_shared<const ArtCache>(folder.Path());
    const auto cold = content::SpriteLibrary::HomeFirst(CellPixels, cache);
    EXPECT_TRUE(pagesOf(*cold) == expected);
    const auto warm = content::SpriteLibrary::HomeFirst(CellPixels, cache);
    EXPECT_TRUE(pagesOf(*warm) == expected);
    EXPECT_EQ(warm->Names(), drawn->Names());
    // A page asked for again is made again, from the cache, alike.
    EXPECT_TRUE(pagesOf(*warm) == expected);
    EXPECT_TRUE(fs::is_regular_file(cache->FileOf(static_cast<int32_t>(ArtLibrary::Part::Rest), CellPixels)));
}
