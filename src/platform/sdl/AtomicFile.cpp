// The temporary file beside the target, the checked write, sync and close, and the rename.
#include "platform/sdl/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace platform {

namespace {

// Linux itself gives up on a path after 40 links: a longer chain is a loop.
constexpr int MaxLinks = 40;
// Names taken by other runs' temporary files (or left by a crash) are skipped; this many in a
// row means something else is wrong.
constexpr int MaxNameTries = 100;

std::string Reason(int error) { return std::system_category().message(error); }

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    return S_ISSOCK(mode) ? "a socket" : "not a regular file";
}

// The file a write replaces: the path, or the file at the end of its links.
struct Target {
    std::filesystem::path path;
    std::string error; // why nothing may be written there
};

Target Resolve(const std::filesystem::path& asked) {
    std::filesystem::path current = asked;
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            const int error = errno;
            // Nothing there yet: the file is made. A missing folder fails as the temporary file
            // is made, with the same reason.
            return error == ENOENT ? Target{current, {}} : Target{{}, Reason(error)};
        }
        if (S_ISREG(status.st_mode)) {
            return {current, {}};
        }
        if (!S_ISLNK(status.st_mode)) {
            const std::string kind = KindOf(status.st_mode);
            return {{},
                    links == 0 ? "it is " + kind : "it leads to " + current.string() + ", which is " + kind};
        }
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) {
            return {{}, error.message()};
        }
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return {{}, Reason(ELOOP)};
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

struct Temporary {
    std::filesystem::path path;
    int descriptor = -1;
    std::string error; // when descriptor is -1
};

// A new hidden file in the target's folder: the rename that puts it in place then stays within
// one filesystem, where it is atomic.
Temporary MakeTemporary(const std::filesystem::path& target) {
    static std::atomic<unsigned> made{0};
    const std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid()) + "-";
    for (int tries = 0; tries < MaxNameTries; ++tries) {
        std::filesystem::path path = FolderOf(target) / (stem + std::to_string(made++) + ".tmp");
        // O_EXCL: never another program's file. 0666 less the umask: the mode the file would
        // have had if it were written in place.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            return {std::move(path), descriptor, {}};
        }
        if (errno != EEXIST) {
            return {{}, -1, Reason(errno)};
        }
    }
    return {{}, -1, Reason(EEXIST)};
}

std::string WriteAll(int descriptor, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Reason(errno);
        }
        if (written == 0) {
            return Reason(EIO);
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return {};
}

// The rename changed the folder: synced too, so the new name outlasts a power cut. The file is
// whole and in place by then, so a folder that cannot be synced fails nothing.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        (void)::fsync(descriptor);
        (void)::close(descriptor);
    }
}

} // namespace

std::string AtomicFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const Target target = Resolve(path);
    if (!target.error.empty()) {
        return target.error;
    }
    const Temporary temporary = MakeTemporary(target.path);
    if (temporary.descriptor < 0) {
        return temporary.error;
    }
    std::string failure = WriteAll(temporary.descriptor, bytes);
    // Synced before the rename: renamed first, a crash could leave the target's name on a file
    // whose bytes never reached the disk.
    if (failure.empty() && ::fsync(temporary.descriptor) != 0) {
        failure = Reason(errno);
    }
    // A network filesystem may only report a failed write as the file is closed.
    if (::close(temporary.descriptor) != 0 && failure.empty()) {
        failure = Reason(errno);
    }
    if (failure.empty() && ::rename(temporary.path.c_str(), target.path.c_str()) != 0) {
        failure = Reason(errno);
    }
    if (!failure.empty()) {
        (void)::unlink(temporary.path.c_str());
        return failure;
    }
    SyncFolder(FolderOf(target.path));
    return {};
}

std::string AtomicFile::CannotWrite(const std::filesystem::path& path) {
    const Target target = Resolve(path);
    if (!target.error.empty()) {
        return target.error;
    }
    const Temporary temporary = MakeTemporary(target.path);
    if (temporary.descriptor < 0) {
        return temporary.error;
    }
    (void)::close(temporary.descriptor);
    (void)::unlink(temporary.path.c_str());
    return {};
}

} // namespace platform
