// Command-line parsing with CLI11, reduced to one error line and exit code 2 on any mistake.
#include "app/CommandLine.h"

#include "engine/base/Utf8.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace app {

namespace {

constexpr int64_t MaxSeed = 4294967295; // the generator's seed is 32 bits

// Accepts nothing but the digits 0 to 9, so signs, spaces and hexadecimal give no value. The
// length limit is what keeps stoll from throwing on overflow; callers pass at most 10, far below
// the 19 digits of the largest int64_t. Leading zeros count towards the length.
std::optional<int64_t> Digits(const std::string& text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(text);
}

constexpr uint64_t MaxGameSeed = 18446744073709551615ULL; // a game seed is 64 bits

// Plain digits up to 2^64 - 1.
std::optional<uint64_t> GameSeed(const std::string& text) {
    // The largest seed has 20 digits, one more than Digits could hand to stoll, so the number is
    // built by hand below.
    if (text.empty() || text.size() > 20 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    uint64_t seed = 0;
    for (const char digit : text) {
        const auto value = static_cast<uint64_t>(digit - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a final 5 is accepted, as (max - 5) / 10 is that same number, while
        // a final 6 lowers the limit to ...160 and is refused.
        if (seed > (MaxGameSeed - value) / 10) {
            return std::nullopt;
        }
        seed = seed * 10 + value;
    }
    return seed;
}

// Splits at the first x, which needs text on both sides: "540x960" gives 540 and 960. A second x,
// as in "1x2x3", lands in the height and is refused there as not a digit.
std::optional<engine::PixelSize> ParseSize(const std::string& text) {
    const size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos || cross == 0 || cross + 1 >= text.size()) {
        return std::nullopt;
    }
    // Five digits are enough for the largest side, and the range test below then makes the casts
    // to int32_t lossless.
    const std::optional<int64_t> width = Digits(text.substr(0, cross), 5);
    const std::optional<int64_t> height = Digits(text.substr(cross + 1), 5);
    // Smaller than this there is no board to see; larger than this no screen exists.
    constexpr int64_t MinSide = 64;
    constexpr int64_t MaxSide = 16384;
    if (!width || !height || *width < MinSide || *height < MinSide || *width > MaxSide || *height > MaxSide) {
        return std::nullopt;
    }
    return engine::PixelSize{static_cast<int32_t>(*width), static_cast<int32_t>(*height)};
}

// A count of at least 1 and at most `most`, written as plain digits.
CLI::Validator CountOf(int64_t most) {
    // A CLI11 validator answers with an error message, or with an empty string to accept the
    // value.
    return CLI::Validator(
        [most](std::string& value) {
            // Ten digits always fit the int64_t here, and `most` must itself fit the int32_t
            // variables that the callers bind.
            const std::optional<int64_t> count = Digits(value, 10);
            if (!count || *count < 1 || *count > most) {
                return "expected a whole number from 1 to " + std::to_string(most);
            }
            return std::string{};
        },
        "");
}

// Ignores the case of the text only: the suffix must be given in lower case. "Shot.PNG" ends with
// ".png" for this test. The length is checked first because the comparison reads as many
// characters of the text as the suffix has.
bool EndsWith(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char wanted, char given) {
        return std::tolower(static_cast<unsigned char>(given)) == wanted;
    });
}

// The pictures are always PNG data, so a name that says otherwise would mislead whoever opens it.
CLI::Validator FileNamed(const std::string& suffix) {
    return CLI::Validator(
        [suffix](std::string& value) {
            if (value.empty()) {
                return std::string("the file name is empty");
            }
            // A name that is nothing but the suffix, such as ".png", is refused as well.
            if (!EndsWith(value, suffix) || value.size() == suffix.size()) {
                return "the file name must end in " + suffix;
            }
            return std::string{};
        },
        "");
}

// Catches an argument that is present but blank, as in --data-dir "", which CLI11 would otherwise
// pass on as a value.
CLI::Validator NotEmpty(const std::string& what) {
    return CLI::Validator(
        [what](std::string& value) { return value.empty() ? "the " + what + " is empty" : std::string{}; },
        "");
}

// CLI11's messages quote what was typed as it was typed: a stray word or value holding a line
// break or an escape would split the line or move the terminal's cursor.
std::string OneLine(std::string_view text) {
    std::string line = engine::EscapeControlCharacters(text);
    // Trailing blanks go so that a hint appended by the caller, which brings its own space,
    // follows the message directly.
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

// Help lines show the option and the kind of value it takes; the rules it obeys (ranges,
// needs, excludes) are in its description, where a reader looks for them. An option with no
// description is a developer's setting and has no line. (CLI11's own way to hide one, the empty
// group, also takes its name out of every error message about it.)
class PlainFormatter final : public CLI::Formatter {
public:
    std::string make_option(const CLI::Option* option, bool positional) const override {
        return option->get_description().empty() ? std::string{}
                                                 : CLI::Formatter::make_option(option, positional);
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        // A flag takes no value and has type size 0, so nothing is printed after its name.
        if (option->get_type_size() == 0 || option->get_type_name().empty()) {
            return {};
        }
        return " " + option->get_type_name();
    }
};

} // namespace

std::optional<std::string> LeaderboardUrl(std::string_view text) {
    constexpr std::string_view scheme = "http://";
    if (!text.starts_with(scheme)) {
        return std::nullopt;
    }
    std::string_view address = text.substr(scheme.size());
    if (address.ends_with('/')) {
        address.remove_suffix(1);
    }
    // HOST, then :PORT or nothing.
    std::string_view host;
    std::string_view rest;
    // An IPv6 address holds colons itself, so brackets mark where it ends: "[::1]:8080" gives host
    // "::1" and rest ":8080". Only its characters are checked, not whether they form a valid
    // address.
    if (address.starts_with('[')) {
        const size_t close = address.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = address.substr(1, close - 1);
        rest = address.substr(close + 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
            })) {
            return std::nullopt;
        }
    } else {
        const size_t colon = address.find(':');
        host = address.substr(0, colon);
        // The rest keeps its colon, so both branches hand the port test the same form:
        // "localhost:8080" leaves ":8080".
        rest = colon == std::string_view::npos ? std::string_view{} : address.substr(colon);
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
            })) {
            return std::nullopt;
        }
    }
    if (!rest.empty()) {
        // Anything after the host must be a colon and a port. "host:" is refused because no digits
        // follow, and "[::1]x" because the rest doesn't start with a colon.
        const std::optional<int64_t> port =
            rest.front() == ':' ? Digits(std::string(rest.substr(1)), 5) : std::nullopt;
        if (!port || *port < 1 || *port > 65535) {
            return std::nullopt;
        }
    }
    // Built from the address, not from host, so an IPv6 address keeps its brackets.
    return std::string(scheme) + std::string(address);
}

// Declares the options with their checks, lets CLI11 parse, then copies the accepted values into
// the options. CLI11 writes through references to the locals here, so they must live until parse()
// returns. The result holds either options and code 0, or no options and the code to exit with.
CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    CLI::App cli{"Glow Tile Cascade: slide blocks, clear rows, chain combos.", "glowtile"};
    auto formatter = std::make_shared<PlainFormatter>();
    formatter->column_width(26);
    cli.formatter(formatter);
    cli.set_help_flag("-h,--help", "Print this help and stop");
    cli.set_version_flag("--version", std::string("glowtile ") + GLOWTILE_VERSION,
                         "Print the version and stop");
    AppOptions options;
    // Values that need converting arrive as text or plain numbers first; they reach the options
    // only after the whole line has been accepted.
    std::string sizeText;
    int32_t frames = 0;
    int32_t games = 0;
    std::string ads = "house";

    std::string dataDir;
    // The pointer, owned by cli, is kept to ask later whether the option was given, which the
    // variable alone can't tell.
    CLI::Option* dataDirOption =
        cli.add_option("--data-dir", dataDir,
                       "Folder for saved data (default $XDG_DATA_HOME/" + std::string(DataFolderName) +
                           ", else ~/.local/share/" + std::string(DataFolderName) + ")")
            ->type_name("DIR")
            ->check(NotEmpty("folder name"));
    // Plain digits, as every count here: no sign, no hexadecimal, no spaces, nothing past 32 bits.
    std::string seedText;
    CLI::Option* seedOption =
        cli.add_option("--seed", seedText, "Seed of the random generator (0 to 4294967295)")
            ->type_name("N")
            ->check(CLI::Validator(
                [](std::string& value) {
                    const std::optional<int64_t> number = Digits(value, 10);
                    // The length limit alone isn't enough: 4294967296 has ten digits too, yet
                    // doesn't fit 32 bits.
                    return number && *number <= MaxSeed
                               ? std::string{}
                               : "expected a whole number from 0 to " + std::to_string(MaxSeed);
                },
                ""));
    // The value is never read, since a window is the default; the flag exists so that it can be
    // written out and clash with --fullscreen and --headless.
    bool windowedFlag = false;
    CLI::Option* windowed = cli.add_flag("--windowed", windowedFlag, "Play in a window (the default)");
    CLI::Option* fullscreen =
        cli.add_flag("--fullscreen", options.fullscreen, "Play on the whole screen (F11 switches)");
    // CLI11 records an exclusion on both options, so stating it once covers either order on the
    // command line.
    fullscreen->excludes(windowed);
    CLI::Option* sizeOption =
        cli.add_option("--size", sizeText, "Window size, e.g. 540x960; at most the screen")
            ->type_name("WxH")
            ->check(CLI::Validator(
                [](std::string& value) {
                    return ParseSize(value)
                               ? std::string{}
                               : std::string("expected WxH from 64x64 to 16384x16384, e.g. 540x960");
                },
                ""));
    CLI::Option* headless = cli.add_flag("--headless", options.headless, "Run without a window");
    // Offscreen there is neither a window nor a screen to fill.
    headless->excludes(windowed);
    headless->excludes(fullscreen);
    CLI::Option* framesOption = cli.add_option("--frames", frames, "Stop after N frames (1 to 100000000)")
                                    ->type_name("N")
                                    ->check(CountOf(100000000));
    CLI::Option* screenshot =
        cli.add_option("--screenshot", options.screenshot, "With --frames: write the last frame as a PNG")
            ->type_name("FILE.png")
            ->check(FileNamed(".png"));
    CLI::Option* artSheet = cli.add_option("--art-sheet", options.artSheet,
                                           "With --headless: draw every sprite into a PNG and stop")
                                ->type_name("FILE.png")
                                ->check(FileNamed(".png"));
    // Unlike an exclusion, a need goes one way: --headless may stand without --art-sheet, and
    // --frames without --screenshot.
    artSheet->needs(headless);
    screenshot->needs(framesOption);
    CLI::Option* adsOption =
        cli.add_option("--ads", ads, "Ads to show: house (the game's own, the default) or off")
            ->type_name("house|off")
            ->check(CLI::Validator(
                [](std::string& value) {
                    return value == "house" || value == "off" ? std::string{}
                                                              : std::string("expected house or off");
                },
                ""));
    cli.add_flag("--offline", options.offline, "Use no network services");
    CLI::Option* simulateOption =
        cli.add_option("--simulate", games,
                       "Play GAMES games by itself headless, as fast as it can, print a line per game and "
                       "a total and stop; offline, and with ads off unless --ads is given")
            ->type_name("GAMES")
            ->check(CountOf(1000000));
    // --headless is left out of this list: self-play has no window anyway, so giving both is
    // accepted.
    for (CLI::Option* shown : {framesOption, screenshot, artSheet, sizeOption, fullscreen, windowed}) {
        simulateOption->excludes(shown);
    }
    std::string advisor = "fast";
    // For measuring the two move searches against each other; not for players, so not in --help.
    cli.add_option("--advisor", advisor, "")
        ->type_name("fast|literal")
        ->needs(simulateOption)
        ->check(CLI::Validator(
            [](std::string& value) {
                return value == "fast" || value == "literal" ? std::string{}
                                                             : std::string("expected fast or literal");
            },
            ""));
    cli.add_option("--events", options.events, "Write every game event to FILE, one JSON object a line")
        ->type_name("FILE.jsonl")
        ->check(NotEmpty("file name"));
    CLI::Option* recordsOption =
        cli.add_option("--records", options.records,
                       "With --simulate: write each game's record as DIR/game-K.json (K from 1), as --replay "
                       "reads it")
            ->type_name("DIR")
            ->check(NotEmpty("folder name"));
    recordsOption->needs(simulateOption);
    std::string gameSeedText;
    CLI::Option* gameSeedOption =
        cli.add_option("--game-seed", gameSeedText,
                       "The first game of the run, played or self-played, starts from this game seed (0 to " +
                           std::to_string(MaxGameSeed) + ")")
            ->type_name("S")
            ->check(CLI::Validator(
                [](std::string& value) {
                    // Here the number is only tested; it is converted again after parsing.
                    return GameSeed(value)
                               ? std::string{}
                               : "expected a whole number from 0 to " + std::to_string(MaxGameSeed);
                },
                ""));
    std::string leaderboardText;
    CLI::Option* leaderboardOption =
        cli.add_option(
               "--leaderboard", leaderboardText,
               "Rank games on the online leaderboard server at URL (http://HOST:PORT); with --simulate, "
               "each game is played on a run of the server and posted")
            ->type_name("URL")
            ->check(CLI::Validator(
                [](std::string& value) {
                    return LeaderboardUrl(value) ? std::string{} : std::string("expected http://HOST:PORT");
                },
                ""));
    CLI::Option* replayOption =
        cli.add_option("--replay", options.replay,
                       "Play a game's record by the rules alone, print the score it reaches and stop: exit "
                       "code 0 when it is the record's, 1 when not, 2 for a file that holds no record")
            ->type_name("FILE")
            ->check(NotEmpty("file name"));
    // --records and --advisor need no entry, because they require --simulate, which is excluded
    // here.
    for (CLI::Option* other : {framesOption, screenshot, artSheet, sizeOption, fullscreen, windowed, headless,
                               simulateOption, gameSeedOption}) {
        replayOption->excludes(other);
    }

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help and --version by throwing as well, with exit code 0; cli.exit()
        // prints their text and returns that code.
        if (error.get_exit_code() == 0) {
            return {std::nullopt, cli.exit(error)}; // --help or --version
        }
        // An unknown option or a stray word: the list of the right ones is one flag away.
        const bool unknown = dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr;
        std::fprintf(stderr, "glowtile: %s%s\n", OneLine(error.what()).c_str(),
                     unknown ? " (glowtile --help lists the options)" : "");
        return {std::nullopt, BadUsageExitCode};
    }
    // A headless run stops by itself only after its frames, or once the art sheet is written.
    if (options.headless && !*framesOption && !*artSheet && !*simulateOption) {
        // Tested by hand because any one of the three options will do, whereas needs() would
        // demand every option it names.
        std::fprintf(stderr, "glowtile: --headless needs --frames N or --art-sheet FILE.png\n");
        return {std::nullopt, BadUsageExitCode};
    }
    if (*gameSeedOption) {
        // The check has already accepted this text, so the conversion gives a value; the same
        // holds for the leaderboard, seed and size below.
        options.gameSeed = GameSeed(gameSeedText);
    }
    if (*leaderboardOption) {
        options.leaderboardUrl = LeaderboardUrl(leaderboardText);
    }
    if (*seedOption) {
        // Dereferenced without a test, and cast without loss, because the option's check has
        // limited the text to digits of at most MaxSeed.
        options.seed = static_cast<uint32_t>(*Digits(seedText, 10));
    }
    if (*sizeOption) {
        options.size = ParseSize(sizeText);
    }
    if (*framesOption) {
        // Copied only when given, so that a missing --frames isn't taken for a request for 0
        // frames.
        options.frames = frames;
    }
    if (*dataDirOption) {
        options.dataDir = dataDir;
    }
    options.ads = ads == "off" ? AdsMode::Off : AdsMode::House;
    // With neither option the ads are House and not fixed; --ads off gives Off and fixed;
    // --simulate alone also ends as Off and fixed.
    options.adsFixed = *adsOption || *simulateOption;
    if (*simulateOption) {
        options.simulate = games;
        // Self-play answers no offer of a video and posts to no leaderboard of the network but
        // the one asked for.
        options.offline = !*leaderboardOption;
        // Must come after the ads mode is set from the text above, or the default "house" would
        // overwrite it. An explicit --ads house is kept in self-play.
        if (!*adsOption) {
            options.ads = AdsMode::Off;
        }
    }
    // The check lets only "fast" and "literal" through, so everything that isn't "literal" is the
    // fast search, including a missing option.
    options.advisor = advisor == "literal" ? AdvisorSearch::Literal : AdvisorSearch::Fast;
    return {std::move(options), 0};
}

} // namespace app
