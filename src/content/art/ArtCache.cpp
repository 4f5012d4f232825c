// The art's files in the cache folder: read whole or not at all, written whole or not at all.
#include "content/art/ArtCache.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace content {

// Made at build time (cmake/ArtVersion.cmake): the SHA-256, in hex, of every source that
// decides the art's pixels.
extern const char* const ArtSourcesDigest;

namespace {

// Load compares these bytes together with the rest of the header, so changing any of them makes
// every file written before be refused and its art drawn anew.
constexpr std::array<char, 8> Magic = {'G', 'T', 'A', 'R', 'T', '1', '\r', '\n'};
constexpr size_t DigestBytes = 32;
using Digest = std::array<unsigned char, DigestBytes>;
// One byte stands before each record, so Load learns whether another image follows or the closing
// count and digest do.
constexpr char ImageTag = 'I';
constexpr char EndTag = 'E';
// Bounds a file's records must keep before anything is made for them: a damaged length never
// asks for more memory than the art itself needs.
constexpr size_t LongestName = 255;
// Add and Load apply the same three bounds, so a file that Commit puts in place is not refused
// later for its sizes. Lowering a bound makes Load reject files that already hold larger images.
constexpr int32_t LargestSide = 8192;
constexpr uint32_t MostImages = 4096;

// Hashing the version gives it 32 bytes in the header however long its text is.
Digest DigestOf(const std::string& text) {
    Digest digest{};
    unsigned int length = 0;
    (void)EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

// Builds the message through the error category rather than strerror, whose buffer may be shared
// between threads.
std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Serves the file's name only; the header carries the number itself. Part 1 gives "home", and a
// number outside the table, such as 7, gives "part7".
std::string PartName(int32_t part) {
    static constexpr std::array<const char*, 4> Names = {"whole", "home", "rest", "board"};
    return part >= 0 && part < static_cast<int32_t>(Names.size()) ? Names[static_cast<size_t>(part)]
                                                                  : "part" + std::to_string(part);
}

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

// Returns null both when the context cannot be allocated and when it cannot be started, so callers
// have one thing to test.
DigestContext StartDigest() {
    DigestContext context(EVP_MD_CTX_new());
    if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        context.reset();
    }
    return context;
}

// Ends the context: nothing more may be hashed into it afterwards, so both reading and writing
// call this once everything the digest covers has passed through.
Digest FinishDigest(EVP_MD_CTX* context) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1 || length != DigestBytes) {
        digest.fill(0);
    }
    return digest;
}

// The header every file of a part and size starts with.
std::string HeaderOf(const std::string& version, int32_t part, int32_t cellPixels) {
    // The layout is 8 bytes of magic, 32 of version digest, then part and cell size at 4 bytes
    // each: 48 in all. The numbers go in the machine's own byte order, as do those of the records.
    std::string header(Magic.begin(), Magic.end());
    const Digest versionDigest = DigestOf(version);
    header.append(reinterpret_cast<const char*>(versionDigest.data()), versionDigest.size());
    header.append(reinterpret_cast<const char*>(&part), sizeof part);
    header.append(reinterpret_cast<const char*>(&cellPixels), sizeof cellPixels);
    return header;
}

// Reads a file front to back, hashing what it reads, never past its end.
class Reader {
public:
    // Not blocking: a pipe put in the file's place would otherwise hold the start until written to.
    explicit Reader(const std::filesystem::path& path)
        : _fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        struct stat status {};
        // Only a regular file has a size that can be relied on as a limit. For anything else, or a
        // failed open, the digest stays null and Open() reports false.
        if (_fd >= 0 && ::fstat(_fd, &status) == 0 && S_ISREG(status.st_mode)) {
            _left = static_cast<uint64_t>(status.st_size);
            _digest = StartDigest();
        }
    }
    ~Reader() {
        if (_fd >= 0) {
            (void)::close(_fd);
        }
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    [[nodiscard]] bool Open() const { return _digest != nullptr; }
    [[nodiscard]] uint64_t Left() const { return _left; }

    // Exactly `size` bytes, hashed unless `hashed` is false; false if the file ends first.
    bool Read(void* target, size_t size, bool hashed = true) {
        // Checked before reading, so a length beyond the file's end fails at once and leaves the
        // count of bytes left as it was.
        if (size > _left) {
            return false;
        }
        auto* bytes = static_cast<unsigned char*>(target);
        size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(_fd, bytes + done, size - done);
            // A signal may interrupt the call before any byte arrives; that is no failure, and the
            // same read is tried again.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            // Zero means the file became shorter after its size was taken, so the bytes promised
            // by the size will not come.
            if (got <= 0) {
                return false;
            }
            done += static_cast<size_t>(got);
        }
        _left -= size;
        return !hashed || EVP_DigestUpdate(_digest.get(), bytes, size) == 1;
    }
    template <class T>
    bool ReadValue(T& value) {
        return Read(&value, sizeof value);
    }

    [[nodiscard]] Digest Finish() { return FinishDigest(_digest.get()); }

private:
    int _fd = -1;
    // Bytes not yet read, counted down from the size at opening. Load uses it to refuse oversized
    // pixel data and to detect bytes after the digest.
    uint64_t _left = 0;
    DigestContext _digest;
};

} // namespace

// The opt-out is tested first and wins over both folders. With XDG_CACHE_HOME set to "cache",
// which is relative, and HOME to "/home/player", the result is "/home/player/.cache/glowtile".
std::optional<std::filesystem::path> ArtCache::FolderFrom(const char* xdgCacheHome, const char* home,
                                                          const char* noArtCache) {
    constexpr const char* GameFolder = "glowtile";
    if (noArtCache != nullptr && *noArtCache != '\0') {
        return std::nullopt;
    }
    // Empty or relative values are ignored, as the XDG base directory rules require.
    if (xdgCacheHome != nullptr && std::filesystem::path(xdgCacheHome).is_absolute()) {
        return std::filesystem::path(xdgCacheHome) / GameFolder;
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".cache" / GameFolder;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ArtCache::DefaultFolder() {
    return FolderFrom(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"),
                      std::getenv("GLOWTILE_NO_ART_CACHE"));
}

std::string ArtCache::ThisVersion() {
    std::string version = std::string("art ") + ArtSourcesDigest;
#if defined(__VERSION__)
    // This text is fixed when the program is compiled, while the glibc version below is asked for
    // at run time, so updating the C library also retires the old files without a rebuild.
    version += "; compiler " __VERSION__;
#endif
#if defined(__GLIBC__)
    // The painters' exp, sin and pow come from the C library, whose last bits may change.
    version += std::string("; glibc ") + gnu_get_libc_version();
#endif
    return version;
}

ArtCache::ArtCache(std::filesystem::path folder, Warn warn, std::string version)
    : _folder(std::move(folder)), _warn(std::move(warn)), _version(std::move(version)) {}

// Part 1 at 48 pixels gives "art-home-48.cache", so each part and size has its own file. The
// version is not in the name: a file of another version is replaced, not left beside the new one.
std::filesystem::path ArtCache::FileOf(int32_t part, int32_t cellPixels) const {
    return _folder / ("art-" + PartName(part) + "-" + std::to_string(cellPixels) + ".cache");
}

void ArtCache::WarnOnce(const std::string& why) const {
    // The exchange sets the flag and returns its old value in one step, so of several threads
    // failing together only one warns.
    if (!_warned.exchange(true) && _warn) {
        _warn("cannot keep the art in " + _folder.string() + " (" + why +
              "); it is drawn anew at each start");
    }
}

// Reads records in exactly the order Writer::Add puts them. Entries gather while the digest is
// still unproven, but they are returned only after the count, the digest and the file's end all
// agree; every earlier exit drops them.
std::optional<std::vector<ArtCache::Entry>> ArtCache::Load(int32_t part, int32_t cellPixels,
                                                           const Hold& hold) const {
    Reader reader(FileOf(part, cellPixels));
    if (!reader.Open()) {
        return std::nullopt;
    }
    const std::string expected = HeaderOf(_version, part, cellPixels);
    std::string header(expected.size(), '\0');
    // One comparison covers magic, version, part and cell size, so a file renamed to another
    // part's or size's name is refused too.
    if (!reader.Read(header.data(), header.size()) || header != expected) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (;;) {
        char tag = 0;
        if (!reader.ReadValue(tag)) {
            return std::nullopt;
        }
        if (tag == EndTag) {
            break;
        }
        uint16_t nameLength = 0;
        Entry entry;
        uint8_t boardScale = 0;
        if (tag != ImageTag || entries.size() >= MostImages || !reader.ReadValue(nameLength) ||
            nameLength > LongestName) {
            return std::nullopt;
        }
        entry.name.resize(nameLength);
        if (!reader.Read(entry.name.data(), nameLength) || !reader.ReadValue(boardScale) ||
            !reader.ReadValue(entry.image.width) || !reader.ReadValue(entry.image.height)) {
            return std::nullopt;
        }
        const int32_t width = entry.image.width;
        const int32_t height = entry.image.height;
        // The sign and size are tested before the casts below, where a negative side would turn
        // into a huge unsigned one.
        if (boardScale > 1 || width <= 0 || height <= 0 || width > LargestSide || height > LargestSide) {
            return std::nullopt;
        }
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(engine::Rgba8);
        // Refuses before the pixels are allocated: a damaged record claiming 8192 by 8192, over 67
        // million pixels, in a small file costs no memory.
        if (bytes > reader.Left()) {
            return std::nullopt;
        }
        entry.image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        if (!reader.Read(entry.image.pixels.data(), bytes)) {
            return std::nullopt;
        }
        entry.boardScale = boardScale == 1;
        if (hold) {
            // Called as soon as each image is read, so with a hold that compacts, only one image
            // at a time is here with its full pixels.
            entry.image = hold(std::move(entry.image));
        }
        entries.push_back(std::move(entry));
    }
    uint32_t count = 0;
    Digest stored{};
    if (!reader.ReadValue(count) || count != entries.size()) {
        return std::nullopt;
    }
    // Taken before the stored digest is read, and that read is left unhashed, because the digest
    // covers only the bytes in front of it.
    const Digest read = reader.Finish();
    if (!reader.Read(stored.data(), stored.size(), false) || reader.Left() != 0 || stored != read) {
        return std::nullopt;
    }
    return entries;
}

// What one file needs while it is written. The cache is held by plain pointer and used by Commit
// for the warning, so it must outlive the writer.
struct ArtCache::Writer::State {
    const ArtCache* cache = nullptr;
    std::filesystem::path target;
    std::string temporary;
    int fd = -1;
    DigestContext digest;
    uint32_t count = 0;
    bool failed = false;
    std::string why;
    bool committed = false;

    void Put(const void* data, size_t size) {
        // A failure sticks: later writes do nothing and the first reason is kept, so callers can
        // add every image without checking and learn the outcome from Commit.
        if (failed) {
            return;
        }
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t done = 0;
        while (done < size) {
            const ssize_t put = ::write(fd, bytes + done, size - done);
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                failed = true;
                why = put < 0 ? ErrorText(errno) : "nothing written";
                return;
            }
            // A write may take only part of the bytes; the loop goes on from where it stopped.
            done += static_cast<size_t>(put);
        }
        if (EVP_DigestUpdate(digest.get(), bytes, size) != 1) {
            failed = true;
            why = "no digest";
        }
    }
    template <class T>
    void PutValue(const T& value) {
        Put(&value, sizeof value);
    }
};

ArtCache::Writer::Writer(std::unique_ptr<State> state) : _state(std::move(state)) {}

ArtCache::Writer::~Writer() {
    if (_state->fd >= 0) {
        (void)::close(_state->fd);
    }
    // Without a successful Commit the temporary file is removed, whether the writer was abandoned
    // or failed, and the file already in place stays untouched.
    if (!_state->committed) {
        (void)::unlink(_state->temporary.c_str());
    }
}

void ArtCache::Writer::Add(const std::string& name, const engine::Image& image, bool boardScale) {
    State& state = *_state;
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (name.size() > LongestName || image.width <= 0 || image.height <= 0 || image.width > LargestSide ||
        image.height > LargestSide || image.pixels.size() != count || state.count >= MostImages) {
        // Such an image could not be read back: the file would never be taken.
        state.failed = true;
        state.why = "an image the file cannot hold";
        return;
    }
    const auto nameLength = static_cast<uint16_t>(name.size());
    const auto scale = static_cast<uint8_t>(boardScale ? 1 : 0);
    // The order and widths of these fields are the file's format: Load must read tag, name length,
    // name, scale, width, height and pixels just so.
    state.PutValue(ImageTag);
    state.PutValue(nameLength);
    state.Put(name.data(), name.size());
    state.PutValue(scale);
    state.PutValue(image.width);
    state.PutValue(image.height);
    state.Put(image.pixels.data(), count * sizeof(engine::Rgba8));
    ++state.count;
}

bool ArtCache::Writer::Commit() {
    State& state = *_state;
    state.PutValue(EndTag);
    // The count follows the end tag and is hashed like the records, for Load to compare with the
    // images it found.
    state.PutValue(state.count);
    if (!state.failed) {
        const Digest digest = FinishDigest(state.digest.get());
        // Written past the digest's own context: the digest covers everything before it.
        const ssize_t put = ::write(state.fd, digest.data(), digest.size());
        if (put != static_cast<ssize_t>(digest.size())) {
            state.failed = true;
            state.why = put < 0 ? ErrorText(errno) : "the disk is full";
        }
    }
    // No fsync: a file torn by a crash fails its digest and is drawn anew.
    if (::close(state.fd) != 0 && !state.failed) {
        state.failed = true;
        state.why = ErrorText(errno);
    }
    // Marks the descriptor as closed even if close failed, so the destructor does not close a
    // number the system may have given to another file.
    state.fd = -1;
    // Comes after close, which can still report a failed write, so such a file never replaces the
    // old one.
    if (!state.failed && std::rename(state.temporary.c_str(), state.target.c_str()) != 0) {
        state.failed = true;
        state.why = ErrorText(errno);
    }
    if (state.failed) {
        state.cache->WarnOnce(state.why);
        return false;
    }
    state.committed = true;
    return true;
}

std::unique_ptr<ArtCache::Writer> ArtCache::Write(int32_t part, int32_t cellPixels) const {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) {
        WarnOnce(error.message());
        return nullptr;
    }
    auto state = std::make_unique<Writer::State>();
    state->cache = this;
    state->target = FileOf(part, cellPixels);
    // mkostemp overwrites the six X's in this string with the name it chose, which rename and
    // unlink use later. Two games writing at once thus get separate files, in the target's own
    // folder, where a rename can replace it.
    state->temporary = state->target.string() + ".XXXXXX";
    state->fd = ::mkostemp(state->temporary.data(), O_CLOEXEC);
    if (state->fd < 0) {
        WarnOnce(ErrorText(errno));
        return nullptr;
    }
    state->digest = StartDigest();
    // From here the writer owns the descriptor and the temporary file, so every way out cleans
    // them up. The constructor is private, which rules out make_unique.
    std::unique_ptr<Writer> writer(new Writer(std::move(state)));
    if (!writer->_state->digest) {
        // The caller still gets a writer, but one already failed: its writes do nothing, and
        // Commit gives the warning and returns false.
        writer->_state->failed = true;
        writer->_state->why = "no digest";
        return writer;
    }
    const std::string header = HeaderOf(_version, part, cellPixels);
    writer->_state->Put(header.data(), header.size());
    return writer;
}

} // namespace content
