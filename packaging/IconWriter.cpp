// Build-time tool: writes the game's icon at every size of the desktop's icon theme, as
// DIR/NxN/apps/ID.png, drawn by the game's own art code.
#include "content/art/AppIcon.h"
#include "platform/sdl/PngFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: glowtile_icon_writer DIR ID\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::string id = argv[2];
    for (const int32_t pixels : content::AppIcon::ThemeSizes) {
        const std::string size = std::to_string(pixels) + "x" + std::to_string(pixels);
        const std::filesystem::path folder = root / size / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path file = folder / (id + ".png");
        std::string why;
        if (error || !platform::PngFile::Save(content::AppIcon::Draw(pixels), file.string(), &why)) {
            std::fprintf(stderr, "glowtile_icon_writer: cannot write %s: %s\n", file.c_str(),
                         error ? error.message().c_str() : why.c_str());
            return 1;
        }
    }
    return 0;
}
