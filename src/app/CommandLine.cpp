// Command-line parsing with CLI11, reduced to one error line and exit code 2 on any mistake.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

constexpr int BadUsageExitCode = 2;

std::optional<engine::PixelSize> ParseSize(const std::string& text) {
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos || cross == 0 || cross + 1 >= text.size()) {
        return std::nullopt;
    }
    auto number = [](const std::string& part) -> std::optional<int32_t> {
        if (part.empty() || part.size() > 5 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        return static_cast<int32_t>(std::stoi(part));
    };
    const std::optional<int32_t> width = number(text.substr(0, cross));
    const std::optional<int32_t> height = number(text.substr(cross + 1));
    // Smaller than this there is no board to see; larger than this no screen exists.
    constexpr int32_t MinSide = 64;
    constexpr int32_t MaxSide = 16384;
    if (!width || !height || *width < MinSide || *height < MinSide || *width > MaxSide || *height > MaxSide) {
        return std::nullopt;
    }
    return engine::PixelSize{*width, *height};
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

} // namespace

CommandLine::Result CommandLine::Parse(int argc, char** argv) {
    CLI::App cli{"Glow Tile Cascade: slide blocks, clear rows, chain combos.", "glowtile"};
    cli.set_version_flag("--version", std::string("glowtile ") + GLOWTILE_VERSION);
    AppOptions options;
    std::string sizeText;
    uint32_t seed = 0;
    int32_t frames = 0;

    std::string dataDir;
    CLI::Option* dataDirOption =
        cli.add_option("--data-dir", dataDir,
                       "Folder for saved data (default $XDG_DATA_HOME/" + std::string(DataFolderName) +
                           ", else ~/.local/share/" + std::string(DataFolderName) + ")")
            ->type_name("DIR")
            ->check([](const std::string& value) {
                return value.empty() ? std::string("the folder name is empty") : std::string{};
            });
    CLI::Option* seedOption = cli.add_option("--seed", seed, "Seed of the random generator")->type_name("N");
    bool windowedFlag = false;
    CLI::Option* windowed = cli.add_flag("--windowed", windowedFlag, "Play in a window (the default)");
    CLI::Option* fullscreen = cli.add_flag("--fullscreen", options.fullscreen, "Play on the whole screen");
    fullscreen->excludes(windowed);
    CLI::Option* sizeOption =
        cli.add_option("--size", sizeText, "Window size, e.g. 540x960")
            ->type_name("WxH")
            ->check(CLI::Validator(
                [](std::string& value) {
                    return ParseSize(value) ? std::string{} : std::string("expected WxH, e.g. 540x960");
                },
                "WxH"));
    CLI::Option* headless = cli.add_flag("--headless", options.headless, "Run without a window");
    CLI::Option* framesOption = cli.add_option("--frames", frames, "Stop after N frames")
                                    ->type_name("N")
                                    ->check(CLI::Range(1, 100000000));
    CLI::Option* screenshot =
        cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG")
            ->type_name("FILE.png");
    CLI::Option* artSheet = cli.add_option("--art-sheet", options.artSheet,
                                           "With --headless: draw every sprite into a PNG and stop")
                                ->type_name("FILE.png");
    artSheet->needs(headless);
    screenshot->needs(framesOption);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) {
            return {std::nullopt, cli.exit(error)}; // --help or --version
        }
        std::fprintf(stderr, "glowtile: %s\n", OneLine(error.what()).c_str());
        return {std::nullopt, BadUsageExitCode};
    }
    // A headless run stops by itself only after its frames, or once the art sheet is written.
    if (options.headless && !*framesOption && !*artSheet) {
        std::fprintf(stderr, "glowtile: --headless needs --frames N or --art-sheet FILE.png\n");
        return {std::nullopt, BadUsageExitCode};
    }
    if (*seedOption) {
        options.seed = seed;
    }
    if (*sizeOption) {
        options.size = ParseSize(sizeText);
    }
    if (*framesOption) {
        options.frames = frames;
    }
    if (*dataDirOption) {
        options.dataDir = dataDir;
    }
    return {std::move(options), 0};
}

} // namespace app
