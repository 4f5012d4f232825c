// Writes a file whole or not at all: the pictures the game and its tools save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace platform {

// The bytes go to a temporary file beside the target, are written, synced and closed with every
// step checked, and only then renamed over the target; on any failure the temporary file is
// removed and the target is left as it was. So a full disk or a folder that goes away leaves
// either the old file or none, never a cut one.
//
// What the target may be: a regular file (replaced), nothing yet (made), or a symbolic link,
// followed link by link to the file it leads to, which is replaced there so the link stays and
// points at the new file (a link leading nowhere makes the file it names). Anything else, a
// folder or a device such as /dev/full, a pipe or a socket, at the path or at the end of its
// links, is refused before a byte is written: renaming over it would replace the folder entry
// for the device, and writing into it would not be a file one can open afterwards.
class AtomicFile {
public:
    // Empty once the bytes are in place under path; else the reason, in words ("No space left
    // on device", "it is a folder").
    [[nodiscard]] static std::string Write(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    // Whether Write could put a file there now, tried with an empty temporary file beside the
    // target that is removed again, so the target is not touched. Empty, or the reason.
    [[nodiscard]] static std::string CannotWrite(const std::filesystem::path& path);
};

} // namespace platform
