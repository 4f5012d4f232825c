// Checks a screenshot: it loads, has the given size (any size for "-"), and shows a picture rather
// than one flat colour.
#include "platform/sdl/PngFile.h"

#include <cstdio>
#include <set>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot_check FILE.png WxH|-\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    const bool anySize = std::string(argv[2]) == "-";
    if (!anySize && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "screenshot_check: bad size %s\n", argv[2]);
        return 2;
    }
    const std::optional<engine::Image> image = platform::PngFile::Load(argv[1]);
    if (!image) {
        std::fprintf(stderr, "screenshot_check: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!anySize && (image->width != width || image->height != height)) {
        std::fprintf(stderr, "screenshot_check: %dx%d, expected %dx%d\n", image->width, image->height, width,
                     height);
        return 1;
    }
    std::set<uint32_t> colours;
    for (const engine::Rgba8& p : image->pixels) {
        colours.insert(static_cast<uint32_t>(p.r) << 24 | static_cast<uint32_t>(p.g) << 16 |
                       static_cast<uint32_t>(p.b) << 8 | p.a);
    }
    // A grid, coloured tiles and anti-aliased text give hundreds of colours; a blank frame gives one.
    constexpr size_t MinimumColours = 32;
    std::printf("screenshot_check: %dx%d, %zu colours\n", image->width, image->height, colours.size());
    return colours.size() >= MinimumColours ? 0 : 1;
}
