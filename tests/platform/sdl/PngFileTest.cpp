// Pictures are written whole or not at all: each failure of a real write leaves the target as it
// was (the old picture, a link, a folder, or nothing) and no temporary file beside it.
#include "platform/sdl/PngFile.h"
#include "platform/sdl/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Noise does not compress: the PNG is about as large as its pixels (some 64 KB).
engine::Image Noise() {
    // The sequence starts from a fixed number, so every call gives the same picture and a test may
    // compare a loaded file with it.
    engine::Image image(128, 128);
    uint32_t state = 12345;
    for (engine::Rgba8& pixel : image.pixels) {
        // The unsigned product wraps at 32 bits, which is well defined. The colours come from the
        // three upper bytes because the low bits of such a sequence repeat after a few steps and
        // would compress.
        state = state * 1664525U + 1013904223U;
        pixel = {static_cast<uint8_t>(state >> 24), static_cast<uint8_t>(state >> 16),
                 static_cast<uint8_t>(state >> 8), 255};
    }
    return image;
}

std::string Contents(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the function returns. A file already there is overwritten.
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry under the folder, links as links, with what a short file holds (a long one's
// size) or where a link points.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> entries;
    std::error_code error;
    // The iterator does not follow links to folders, so a link is one entry and nothing outside
    // the folder is listed. A folder that cannot be opened gives an empty list.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::end(it); ++it) {
        const fs::path relative = fs::relative(it->path(), folder);
        // Links are asked about first because is_regular_file() follows them: a link to a picture
        // would otherwise be listed as the picture itself.
        if (it->is_symlink()) {
            entries.push_back(relative.string() + " -> " + fs::read_symlink(it->path()).string());
        } else if (it->is_regular_file()) {
            const std::string contents = Contents(it->path());
            // "the old picture" is 15 bytes and shows in full, so a change of one letter is
            // noticed; a picture cut at 16384 bytes would show as its size.
            entries.push_back(
                relative.string() + ": " +
                (contents.size() <= 64 ? contents : std::to_string(contents.size()) + " bytes"));
        } else {
            entries.push_back(relative.string() + "/");
        }
    }
    // The order in which a folder is read is not fixed, and two listings are compared entry by
    // entry.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// While it lives, a file written past `bytes` fails with "File too large": the picture is cut
// in the middle as on a disk with that much room left, without a filesystem of its own.
class FileSizeLimit {
public:
    // Limit and signal handler both belong to the whole process, so an object of this class should
    // live only around the write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        (void)getrlimit(RLIMIT_FSIZE, &_old);
        // Else the signal for the write past the limit ends the test program.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        // Only the soft limit is lowered. The hard one stays, as a process without privileges
        // could not raise it again in the destructor.
        limit.rlim_cur = bytes;
        (void)setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the handler comes back, so no write can meet the low limit with
    // the signal's old action in force.
    ~FileSizeLimit() {
        (void)setrlimit(RLIMIT_FSIZE, &_old);
        (void)std::signal(SIGXFSZ, _oldHandler);
    }
    // A copy would put the old limit and handler back a second time, possibly in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = SIG_DFL;
};

fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(::testing::TempDir()) / name;
    std::error_code ignored;
    // A run that was stopped early may have left the folder read-only, and then its files could
    // not be deleted. On a first run there is no folder, hence the ignored error.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(folder, ignored);
    // Unlike the two calls above, this one throws on failure, so no test goes on without its
    // folder.
    fs::create_directories(folder);
    return folder;
}

} // namespace

// Each case lays out a folder, lists it, tries to save under the case's size limit and lists it
// again. The two lists must be equal, whatever the reason for the failure.
TEST(PngFile, AFailedWriteSaysWhyAndLeavesTheTargetAsItWas) {
    struct Case {
        const char* name;
        // Lays out the folder and gives the path to write.
        std::function<fs::path(const fs::path& folder)> lay;
        const char* reason; // what the error says
        // By default the size is not limited; only the case of the full disk sets a number.
        rlim_t fileSizeLimit = RLIM_INFINITY;
        bool needsPermissions = false; // root writes into a read-only folder regardless
    };
    const std::vector<Case> cases = {
        {"a link to a full device",
         [](const fs::path& folder) {
             // The expected reason names the kind of target, so the save has to refuse the device
             // for what it is and not for a write that failed on it.
             fs::create_symlink("/dev/full", folder / "shot.png");
             return folder / "shot.png";
         },
         "it leads to /dev/full, which is a device"},
        {"the full device itself", [](const fs::path&) { return fs::path("/dev/full"); }, "it is a device"},
        {"a folder in the picture's place",
         [](const fs::path& folder) {
             fs::create_directory(folder / "shot.png");
             // The file inside makes the folder non-empty, and its text is in the listing, so
             // emptying or replacing the folder would show.
             WriteText(folder / "shot.png" / "kept.txt", "the player's own file");
             return folder / "shot.png";
         },
         "it is a folder"},
        {"a folder gone before the write",
         [](const fs::path& folder) {
             fs::create_directory(folder / "gone");
             // The check passes while the folder is there and the folder goes afterwards, so the
             // save itself has to cope with the loss.
             EXPECT_EQ(platform::AtomicFile::CannotWrite(folder / "gone" / "shot.png"), "");
             fs::remove(folder / "gone");
             return folder / "gone" / "shot.png";
         },
         "No such file or directory"},
        {"a disk that fills up in the middle of the picture",
         [](const fs::path& folder) {
             WriteText(folder / "shot.png", "the old picture");
             return folder / "shot.png";
         },
         "File too large", 16 * 1024},
        {"a read-only folder",
         [](const fs::path& folder) {
             WriteText(folder / "shot.png", "the old picture");
             // Reading and entering stay allowed, so the folder can still be listed, but no file
             // can be created in it.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return folder / "shot.png";
         },
         "Permission denied", RLIM_INFINITY, true},
    };
    const engine::Image picture = Noise();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if (c.needsPermissions && ::geteuid() == 0) {
            std::printf("not run as root, who writes into read-only folders: %s\n", c.name);
            continue;
        }
        const fs::path folder = FreshFolder("glowtile-png-fault-" + std::to_string(i));
        const fs::path target = c.lay(folder);
        const std::vector<std::string> before = Listing(folder);
        std::string error;
        bool saved = true;
        {
            // The inner block ends the limit right after the save, before the listing and before
            // the test program writes any report of its own.
            const FileSizeLimit limit(c.fileSizeLimit);
            saved = platform::PngFile::Save(picture, target.string(), &error);
        }
        EXPECT_FALSE(saved);
        // The reason is looked for inside the message, which may say more around it, such as a
        // path.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Listing(folder), before) << "no temporary file, no cut picture, the rest untouched";
        // The read-only case needs its write permission back, or its files could not be deleted
        // later.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST(AtomicFile, ReplacesTheFileALinkLeadsToAndKeepsTheLink) {
    const fs::path folder = FreshFolder("glowtile-png-links");
    WriteText(folder / "real.png", "the old picture");
    // The link's target is relative to the link's own folder, and read_symlink() below gives back
    // exactly this text.
    fs::create_symlink("real.png", folder / "shot.png");
    fs::create_symlink("made.png", folder / "new.png"); // leads nowhere yet
    const engine::Image picture = Noise();
    std::string error;
    ASSERT_TRUE(platform::PngFile::Save(picture, (folder / "shot.png").string(), &error)) << error;
    ASSERT_TRUE(platform::PngFile::Save(picture, (folder / "new.png").string(), &error)) << error;

    // Had the picture been moved over the link's own name, a plain file would stand here and
    // read_symlink() would throw.
    EXPECT_EQ(fs::read_symlink(folder / "shot.png"), "real.png");
    EXPECT_EQ(fs::read_symlink(folder / "new.png"), "made.png");
    for (const char* name : {"real.png", "made.png"}) {
        const std::optional<engine::Image> loaded = platform::PngFile::Load((folder / name).string());
        ASSERT_TRUE(loaded) << name;
        // PNG loses nothing, so every pixel must come back equal, both in the replaced file and in
        // the one made through the dangling link.
        EXPECT_EQ(loaded->pixels, picture.pixels) << name;
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"made.png", "new.png", "real.png", "shot.png"}))
        << "no temporary file left";
}

// CannotWrite() answers with an empty string when a write could go ahead and with the reason when
// it could not.
TEST(AtomicFile, TheTryBeforehandTouchesNothing) {
    const fs::path folder = FreshFolder("glowtile-png-try");
    WriteText(folder / "old.png", "the old picture");
    EXPECT_EQ(platform::AtomicFile::CannotWrite(folder / "old.png"), "");
    EXPECT_EQ(platform::AtomicFile::CannotWrite(folder / "new.png"), "");
    // One entry with its old text shows that the try neither created new.png nor left a temporary
    // file nor emptied old.png.
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"old.png: the old picture"}));
    EXPECT_EQ(platform::AtomicFile::CannotWrite(folder), "it is a folder");
    EXPECT_EQ(platform::AtomicFile::CannotWrite(folder / "missing" / "new.png"), "No such file or directory");
}
