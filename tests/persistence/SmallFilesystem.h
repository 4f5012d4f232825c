// A folder on a filesystem of its own, a few hundred kilobytes large, that a test can fill up:
// a tmpfs mounted for the test and unmounted at the end. Mounting needs root; Available() says
// why not otherwise, so the test can skip with that reason.
#pragma once

#include "support/TemporaryDirectory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

class SmallFilesystem {
public:
    explicit SmallFilesystem(int kilobytes) : _mountPoint(_folder.Path() / "small") {
        std::filesystem::create_directory(_mountPoint);
        if (::geteuid() != 0) {
            _whyNot = "mounting a small filesystem needs root, and these tests run as another user";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", _mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            _whyNot = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
            return;
        }
        _mounted = true;
    }
    ~SmallFilesystem() {
        if (_mounted) {
            ::umount2(_mountPoint.c_str(), MNT_DETACH);
        }
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    [[nodiscard]] bool Available() const { return _mounted; }
    [[nodiscard]] const std::string& WhyNot() const { return _whyNot; }
    [[nodiscard]] const std::filesystem::path& Path() const { return _mountPoint; }

    // Writes a filler file until the filesystem has no byte left; returns the bytes written.
    size_t Fill() {
        const auto filler = _mountPoint / "filler";
        const int file = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::vector<char> chunk(1024, 'f');
        size_t written = 0;
        while (file >= 0) {
            const ssize_t n = ::write(file, chunk.data(), chunk.size());
            if (n <= 0) {
                break;
            }
            written += static_cast<size_t>(n);
        }
        if (file >= 0) {
            ::close(file);
        }
        return written;
    }
    // Gives the space back.
    void Free() { std::filesystem::remove(_mountPoint / "filler"); }

private:
    TemporaryDirectory _folder;
    std::filesystem::path _mountPoint;
    bool _mounted = false;
    std::string _whyNot;
};
