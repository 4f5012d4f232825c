// The game's command line: what the player or a test asked for, or why the program stops at once.
#pragma once

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The folder under the user's data home that holds the saved data.
inline constexpr std::string_view DataFolderName = "glowtile";

// Which ads the game shows: its own house ads, or none at all.
enum class AdsMode { House, Off };

// The move search behind self-play's choice of move (a developer's setting, not in --help).
enum class AdvisorSearch { Fast, Literal };

struct AppOptions {
    std::optional<std::string> dataDir;    // --data-dir; absent: engine::DefaultDataDirectory(DataFolderName)
    std::optional<uint32_t> seed;          // the generator's seed; from the clock when absent
    bool fullscreen = false;               // --fullscreen; --windowed is the default
    std::optional<engine::PixelSize> size; // --size WxH, window points
    bool headless = false;
    std::optional<int32_t> frames; // stop after this many frames
    std::string screenshot;        // write the last frame here (a .png name, never empty when given)
    std::string artSheet;          // write the art sheet here (a .png name, never empty when given)
    AdsMode ads = AdsMode::House;  // --ads house|off; off with --simulate unless given
    bool adsFixed = false;         // --ads or --simulate given: the run's ads, whatever the player's setting
    bool offline = false;          // --offline: no network services; always with --simulate
    std::optional<int32_t> simulate;             // --simulate GAMES: headless self-play of that many games
    AdvisorSearch advisor = AdvisorSearch::Fast; // --advisor fast|literal, for --simulate
    std::string events;               // --events FILE.jsonl: every bus event, one JSON object a line
    std::string replay;               // --replay FILE: play a game's record by the rules and stop
    std::string records;              // --records DIR, for --simulate: each game's record as DIR/game-K.json
    std::optional<uint64_t> gameSeed; // --game-seed S: the first game of the run starts from S
    // --leaderboard URL: the online leaderboard server ("http://HOST:PORT"); absent: the board
    // kept on this machine, unless GLOWTILE_LEADERBOARD_URL names one (main reads it).
    std::optional<std::string> leaderboardUrl;
};

// A leaderboard server's address as the game speaks to it: "http://HOST[:PORT][/]", HOST a name,
// an IPv4 address or a bracketed IPv6 one, PORT 1 to 65535. Answers it without the closing
// slash, or nullopt for anything else (another scheme, a path, a user or a query).
[[nodiscard]] std::optional<std::string> LeaderboardUrl(std::string_view text);

class CommandLine {
public:
    struct Result {
        std::optional<AppOptions> options; // absent: exit at once with exitCode
        int exitCode = 0;
    };

    static constexpr int BadUsageExitCode = 2;
    // --replay: the record plays to its score (0), it does not (1), it is no record (2).
    static constexpr int ReplayMismatchExitCode = 1;
    static constexpr int MalformedRecordExitCode = 2;

    // Parses the arguments. --help and --version print and give exit code 0; anything wrong
    // prints one "glowtile: ..." line on stderr and gives exit code 2.
    [[nodiscard]] static Result Parse(int argc, const char* const* argv);
};

} // namespace app
