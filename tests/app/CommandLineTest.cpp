// The command line as a player types it: what each option stores, and one clear line and exit
// code 2 for every mistake.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Runs app::CommandLine::Parse on argument lists written as a player would type them, and checks
// the options, the exit code and the text on both console streams. The tests reach Parse through
// ParseArguments, which adds the program name, captures the output and returns everything as one
// Parsed; only the leaderboard test also calls a second function, LeaderboardUrl, directly. Many
// tests walk a table of cases and print the failing row with Joined. A test that reads the options
// first asserts that they exist, while one about a mistake reads exitCode and err.
struct Parsed {
    app::CommandLine::Result result;
    std::string out;
    std::string err;
};

// Takes the list by value because the program name is put in front of it, so {"--seed", "1"}
// reaches Parse as three arguments. The strings have to outlive the call, since argv only points
// into them.
Parsed ParseArguments(std::vector<std::string> arguments) {
    // This has to come before the pointers are collected: inserting later would move the strings
    // and could leave argv pointing at freed memory.
    arguments.insert(arguments.begin(), "glowtile");
    // Unlike the argv of main, this array has no closing null pointer, so the count handed to
    // Parse is the only mark of its end.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    // Googletest allows one capture per stream at a time, so each capture started here has to be
    // ended below before ParseArguments can run again.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    app::CommandLine::Result result = app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
    // Fetching the text also ends the capture, so the messages of assertions that fail afterwards
    // reach the real console.
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return {std::move(result), std::move(out), std::move(err)};
}

// Brackets each argument so that empty ones and odd spaces show in a failure message: {"--ads",
// ""} becomes "[--ads] [] ".
std::string Joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += "[" + argument + "] ";
    }
    return text;
}

TEST(CommandLine, DefaultsWithNoArguments) {
    const Parsed parsed = ParseArguments({});
    // An ASSERT rather than an EXPECT, because the next line dereferences the options and the test
    // has to stop if there are none.
    ASSERT_TRUE(parsed.result.options);
    const app::AppOptions& options = *parsed.result.options;
    EXPECT_EQ(options.ads, app::AdsMode::House);
    EXPECT_FALSE(options.offline);
    EXPECT_FALSE(options.simulate);
    EXPECT_TRUE(options.events.empty());
    EXPECT_FALSE(options.headless);
    // With no --size the field is unset rather than filled with default numbers, so code that
    // reads it has to handle the missing case.
    EXPECT_FALSE(options.size);
    EXPECT_TRUE(parsed.err.empty());
}

TEST(CommandLine, StoresTheNewOptions) {
    // These values follow their option as a separate argument; the second parse below uses the
    // form with an equals sign.
    const Parsed parsed = ParseArguments(
        {"--ads", "off", "--offline", "--simulate", "20", "--events", "run.jsonl", "--seed", "1"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const app::AppOptions& options = *parsed.result.options;
    EXPECT_EQ(options.ads, app::AdsMode::Off);
    EXPECT_TRUE(options.offline);
    ASSERT_TRUE(options.simulate);
    EXPECT_EQ(*options.simulate, 20);
    EXPECT_EQ(options.events, "run.jsonl");
    EXPECT_EQ(options.seed, 1u);

    // House is also the default, so this shows that the value and the --ads= form are accepted,
    // not that they change anything.
    const Parsed house = ParseArguments({"--ads=house"});
    ASSERT_TRUE(house.result.options) << house.err;
    EXPECT_EQ(house.result.options->ads, app::AdsMode::House);
}

// Given --ads (or self-play, whose ads are off unless asked for), the command line decides the
// run's ads; without it the player's house-ads setting does.
TEST(CommandLine, TheAdsAreFixedForTheRunOnlyByAdsOrSelfPlay) {
    struct Case {
        std::vector<std::string> arguments;
        // The expected adsFixed: true when the command line settles the ads, whichever mode it
        // settles on.
        bool fixed;
    };
    // The rows with --offline and --headless show that neither option fixes the ads by itself,
    // while --simulate does so even with no --ads beside it.
    for (const Case& one : std::vector<Case>{{{}, false},
                                             {{"--data-dir", "d", "--offline"}, false},
                                             {{"--ads", "house"}, true},
                                             {{"--ads=off"}, true},
                                             {{"--simulate", "2"}, true},
                                             {{"--headless", "--frames", "3"}, false}}) {
        const Parsed parsed = ParseArguments(one.arguments);
        ASSERT_TRUE(parsed.result.options) << Joined(one.arguments) << parsed.err;
        EXPECT_EQ(parsed.result.options->adsFixed, one.fixed) << Joined(one.arguments);
    }
}

TEST(CommandLine, SelfPlayIsOfflineWithAdsOffUnlessAdsAreAskedFor) {
    struct Case {
        std::vector<std::string> arguments;
        app::AdsMode ads;
        app::AdvisorSearch advisor;
    };
    // No row passes --offline, yet each has to come out offline. The first two also leave out
    // --advisor, which makes Fast the search self-play uses by default.
    const std::vector<Case> cases = {
        {{"--simulate", "2"}, app::AdsMode::Off, app::AdvisorSearch::Fast},
        {{"--simulate", "2", "--ads", "house"}, app::AdsMode::House, app::AdvisorSearch::Fast},
        {{"--simulate", "2", "--headless", "--advisor", "literal"},
         app::AdsMode::Off,
         app::AdvisorSearch::Literal},
        {{"--simulate", "1", "--advisor", "fast", "--events", "e.jsonl", "--data-dir", "d"},
         app::AdsMode::Off,
         app::AdvisorSearch::Fast},
    };
    for (const Case& one : cases) {
        const Parsed parsed = ParseArguments(one.arguments);
        ASSERT_TRUE(parsed.result.options) << Joined(one.arguments) << parsed.err;
        const app::AppOptions& options = *parsed.result.options;
        EXPECT_EQ(options.ads, one.ads) << Joined(one.arguments);
        EXPECT_EQ(options.advisor, one.advisor) << Joined(one.arguments);
        EXPECT_TRUE(options.offline) << Joined(one.arguments);
        EXPECT_TRUE(options.simulate) << Joined(one.arguments);
    }
    // Without self-play the services are as the player asked.
    const Parsed play = ParseArguments({"--data-dir", "d"});
    ASSERT_TRUE(play.result.options);
    EXPECT_EQ(play.result.options->ads, app::AdsMode::House);
    EXPECT_FALSE(play.result.options->offline);
}

TEST(CommandLine, StoresPicturesAndSizes) {
    // The capitals in shot.PNG are deliberate: the ending is accepted in either case and the name
    // is stored as typed. In 300x900 the width comes first.
    const Parsed parsed =
        ParseArguments({"--headless", "--frames", "3", "--screenshot", "shot.PNG", "--size", "300x900"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    EXPECT_EQ(parsed.result.options->screenshot, "shot.PNG");
    ASSERT_TRUE(parsed.result.options->size);
    EXPECT_EQ(parsed.result.options->size->width, 300);
    EXPECT_EQ(parsed.result.options->size->height, 900);
    EXPECT_EQ(parsed.result.options->frames, 3);
}

TEST(CommandLine, EveryMistakeIsOneLineAndExitCodeTwo) {
    // Each row should be wrong in one way only, so options that depend on another bring it along:
    // --screenshot comes with --frames 3, as without it the line would be refused for that
    // instead. The seeds sit just past their limits, 4294967296 being 2^32 and
    // 18446744073709551616 being 2^64, and the twenty nines overflow 64 bits too. Forms such as "
    // 5" and "+5" are there because the standard number parsers would take them.
    const std::vector<std::vector<std::string>> mistakes = {
        {"--ads", "none"},
        {"--ads", ""},
        {"--ads"},
        {"--simulate", "0"},
        {"--simulate", "-3"},
        {"--simulate", "ten"},
        {"--simulate", "2.5"},
        {"--simulate", "99999999999"},
        {"--events", ""},
        {"--events"},
        {"--offline=maybe"},
        {"--frames", "3", "--screenshot", ""},
        {"--frames", "3", "--screenshot=", "x"},
        {"--frames", "3", "--screenshot", "shot.jpg"},
        {"--frames", "3", "--screenshot", "shot"},
        {"--frames", "3", "--screenshot", ".png"},
        {"--headless", "--art-sheet", ""},
        {"--headless", "--art-sheet", "sheet.bmp"},
        {"--frames", "0"},
        {"--size", "100000x900"},
        // Self-play draws nothing and stops by itself after its games.
        {"--simulate", "2", "--frames", "10"},
        {"--simulate", "2", "--headless", "--art-sheet", "sheet.png"},
        {"--simulate", "2", "--size", "540x960"},
        {"--simulate", "2", "--fullscreen"},
        // Offscreen there is no window to size and no screen to fill.
        {"--headless", "--frames", "1", "--fullscreen"},
        {"--headless", "--frames", "1", "--windowed"},
        {"--headless", "--art-sheet", "sheet.png", "--fullscreen"},
        {"--advisor", "literal"},
        {"--simulate", "2", "--advisor", "slow"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "99999999999999999999"},
        {"--seed", "0x10"},
        {"--seed", " 5"},
        {"--seed", "+5"},
        {"--seed", "1.5"},
        {"--seed", ""},
        {"--seed"},
        {"--game-seed", "18446744073709551616"},
        {"--game-seed", "99999999999999999999"},
        {"--game-seed", "-1"},
        {"--game-seed", "0x10"},
        {"--game-seed", ""},
        {"--records", "out"},
        {"--simulate", "2", "--records", ""},
        {"--replay", ""},
        {"--replay", "game.json", "--simulate", "2"},
        {"--replay", "game.json", "--headless", "--frames", "2"},
        {"--replay", "game.json", "--game-seed", "5"},
        {"--no-such-flag"},
        {"stray"},
    };
    for (const std::vector<std::string>& arguments : mistakes) {
        const Parsed parsed = ParseArguments(arguments);
        EXPECT_FALSE(parsed.result.options) << Joined(arguments);
        EXPECT_EQ(parsed.result.exitCode, app::CommandLine::BadUsageExitCode) << Joined(arguments);
        // rfind with position 0 can match only at the very start, so this is a "starts with"
        // check.
        EXPECT_EQ(parsed.err.rfind("glowtile: ", 0), 0u) << Joined(arguments) << parsed.err;
        // Exactly one newline: a message over two lines fails, and so does one with no line
        // ending.
        EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1)
            << Joined(arguments) << parsed.err;
        EXPECT_TRUE(parsed.out.empty()) << Joined(arguments);
    }
}

// The line names the option it is about (both, for a wrong pair), the hidden developer's
// setting included.
TEST(CommandLine, EveryMistakeNamesItsOptions) {
    struct Case {
        std::vector<std::string> arguments;
        // Texts that must each appear somewhere in the error, in no set order. They need not be
        // option names, as "fast or literal" shows.
        std::vector<std::string> named;
    };
    // Giving an option twice is a mistake even when both values agree, as in the row with
    // --advisor fast repeated. A bare --headless has to name both options that would complete it,
    // --frames and --art-sheet.
    const std::vector<Case> cases = {
        {{"--advisor", "literal"}, {"--advisor", "--simulate"}},
        {{"--simulate", "2", "--advisor", "slow"}, {"--advisor", "fast or literal"}},
        {{"--simulate", "2", "--advisor"}, {"--advisor"}},
        {{"--simulate", "2", "--advisor", "fast", "--advisor", "fast"}, {"--advisor"}},
        {{"--headless", "--frames", "1", "--fullscreen"}, {"--headless", "--fullscreen"}},
        {{"--headless", "--frames", "1", "--windowed"}, {"--headless", "--windowed"}},
        {{"--windowed", "--fullscreen"}, {"--windowed", "--fullscreen"}},
        {{"--simulate", "2", "--frames", "10"}, {"--simulate", "--frames"}},
        {{"--art-sheet", "sheet.png"}, {"--art-sheet", "--headless"}},
        {{"--screenshot", "shot.png"}, {"--screenshot", "--frames"}},
        {{"--headless"}, {"--headless", "--frames", "--art-sheet"}},
        {{"--seed", "x"}, {"--seed"}},
        {{"--seed", "1", "--seed", "2"}, {"--seed"}},
        {{"--data-dir", ""}, {"--data-dir"}},
        {{"--events"}, {"--events"}},
        {{"--ads", "none"}, {"--ads"}},
        {{"--size", "1x1"}, {"--size"}},
        {{"--offline=maybe"}, {"--offline"}},
    };
    for (const Case& one : cases) {
        const Parsed parsed = ParseArguments(one.arguments);
        EXPECT_EQ(parsed.result.exitCode, app::CommandLine::BadUsageExitCode) << Joined(one.arguments);
        for (const std::string& name : one.named) {
            EXPECT_NE(parsed.err.find(name), std::string::npos) << Joined(one.arguments) << parsed.err;
        }
        // No option's place is left empty ("glowtile:  requires", "glowtile: : expected").
        EXPECT_EQ(parsed.err.find(":  "), std::string::npos) << Joined(one.arguments) << parsed.err;
        EXPECT_EQ(parsed.err.find(": :"), std::string::npos) << Joined(one.arguments) << parsed.err;
    }
}

// What was typed comes back escaped: the error stays one line and moves no cursor.
TEST(CommandLine, TypedControlCharactersAreEscapedInTheLine) {
    struct Case {
        std::vector<std::string> arguments;
        // The typed text as it must appear in the error, so "\\n" here means a backslash followed
        // by the letter n.
        std::string shown;
    };
    // A C++ hex escape swallows every hex digit after it; here the '[' ends \x1b. A new case with
    // a digit or a letter from a to f right after the escape needs its literal split in two.
    const std::vector<Case> cases = {
        {{"stray\nline"}, "stray\\nline"},
        {{"\x1b[2Jwiped"}, "\\x1b[2Jwiped"},
        {{"--seed", "1", "tab\there"}, "tab\\there"},
        {{"--offline=\x1b[31m"}, "\\x1b[31m"},
    };
    for (const Case& one : cases) {
        const Parsed parsed = ParseArguments(one.arguments);
        EXPECT_EQ(parsed.result.exitCode, app::CommandLine::BadUsageExitCode) << Joined(one.arguments);
        EXPECT_NE(parsed.err.find(one.shown), std::string::npos) << parsed.err;
        // The one newline allowed is the message's own ending, so a typed one that slipped through
        // would make the count two.
        EXPECT_EQ(std::count(parsed.err.begin(), parsed.err.end(), '\n'), 1) << parsed.err;
        // Looks for raw escape, tab and carriage return characters. Newline is left out of the set
        // because the line itself ends in one.
        EXPECT_EQ(parsed.err.find_first_of("\x1b\t\r"), std::string::npos) << parsed.err;
    }
}

TEST(CommandLine, SeedsArePlainDigitsOfThirtyTwoBits) {
    struct Case {
        std::string text;
        uint32_t seed;
    };
    // The row "007" fixes that leading zeros are allowed and do not change the value, and
    // 4294967295 is the largest seed that fits in 32 bits.
    for (const Case& one :
         std::vector<Case>{{"0", 0u}, {"1", 1u}, {"007", 7u}, {"4294967295", 4294967295u}}) {
        const Parsed parsed = ParseArguments({"--seed", one.text});
        ASSERT_TRUE(parsed.result.options) << one.text << parsed.err;
        EXPECT_EQ(parsed.result.options->seed, one.seed) << one.text;
    }
    // A seed out of range names the range instead of a parser's "could not convert".
    const Parsed wrapped = ParseArguments({"--seed", "4294967296"});
    EXPECT_NE(wrapped.err.find("from 0 to 4294967295"), std::string::npos) << wrapped.err;
}

TEST(CommandLine, GameSeedsArePlainDigitsOfSixtyFourBits) {
    struct Case {
        std::string text;
        uint64_t seed;
    };
    // 4294967296 is refused by --seed but has to survive here, which would catch a game seed
    // narrowed to 32 bits on its way. The last row is the largest 64-bit value.
    for (const Case& one : std::vector<Case>{{"0", 0u},
                                             {"55", 55u},
                                             {"4294967296", 4294967296u},
                                             {"18446744073709551615", 18446744073709551615u}}) {
        const Parsed parsed = ParseArguments({"--game-seed", one.text});
        ASSERT_TRUE(parsed.result.options) << one.text << parsed.err;
        EXPECT_EQ(parsed.result.options->gameSeed, one.seed) << one.text;
    }
    // Not given is different from given as 0: the first row above stores a real zero, while here
    // the field stays unset.
    EXPECT_FALSE(ParseArguments({}).result.options->gameSeed);
    const Parsed wrapped = ParseArguments({"--game-seed", "18446744073709551616"});
    EXPECT_NE(wrapped.err.find("from 0 to 18446744073709551615"), std::string::npos) << wrapped.err;
}

TEST(CommandLine, StoresTheRecordsOptions) {
    const Parsed replay = ParseArguments({"--replay", "game-1.json"});
    ASSERT_TRUE(replay.result.options) << replay.err;
    EXPECT_EQ(replay.result.options->replay, "game-1.json");
    // --simulate is needed here, since --records without it is among the mistakes above.
    const Parsed records = ParseArguments({"--simulate", "3", "--records", "out", "--game-seed", "7"});
    ASSERT_TRUE(records.result.options) << records.err;
    EXPECT_EQ(records.result.options->records, "out");
    EXPECT_EQ(records.result.options->gameSeed, 7u);
}

TEST(CommandLine, UnknownArgumentsPointToTheHelp) {
    // The loop looks for arguments.back() in the error, so in every row the unknown argument has
    // to come last.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--no-such-flag"}, {"stray"}, {"--seed", "1", "extra"}}) {
        const Parsed parsed = ParseArguments(arguments);
        EXPECT_NE(parsed.err.find(arguments.back()), std::string::npos) << Joined(arguments) << parsed.err;
        EXPECT_NE(parsed.err.find("glowtile --help"), std::string::npos) << Joined(arguments) << parsed.err;
    }
    // A mistake in a known option's value says what is wrong with it, not where the help is.
    EXPECT_EQ(ParseArguments({"--ads", "none"}).err.find("--help"), std::string::npos);
}

TEST(CommandLine, ScreenshotMistakesSayWhatIsWrong) {
    // --frames 1 is there so that the file name is the only thing wrong and the message has to be
    // about it.
    EXPECT_NE(ParseArguments({"--frames", "1", "--screenshot", ""}).err.find("empty"), std::string::npos);
    // The typed name a.jpg does not contain ".png", so a match can only come from the message's
    // own wording.
    EXPECT_NE(ParseArguments({"--frames", "1", "--screenshot", "a.jpg"}).err.find(".png"), std::string::npos);
}

TEST(CommandLine, HelpReadsCleanly) {
    const Parsed parsed = ParseArguments({"--help"});
    // Help yields no options and yet exits with 0, so missing options alone do not mean a mistake;
    // the exit code tells the two apart.
    EXPECT_FALSE(parsed.result.options);
    EXPECT_EQ(parsed.result.exitCode, 0);
    for (const char* flag : {"--ads house|off", "--offline", "--simulate GAMES", "--events FILE.jsonl",
                             "--frames N", "--size WxH", "--screenshot FILE.png", "--fullscreen"}) {
        EXPECT_NE(parsed.out.find(flag), std::string::npos) << flag << "\n" << parsed.out;
    }
    // The advisor setting is for measuring, not for players.
    EXPECT_EQ(parsed.out.find("--advisor"), std::string::npos) << parsed.out;
    EXPECT_NE(parsed.out.find("ads off"), std::string::npos) << parsed.out;
    // Validator and dependency notes belong in no help line.
    for (const char* noise : {"Excludes", "Needs", "INT", "[1 - ", "WxH:WxH"}) {
        EXPECT_EQ(parsed.out.find(noise), std::string::npos) << noise << "\n" << parsed.out;
    }
}

} // namespace

TEST(CommandLine, LeaderboardTakesOnlyAPlainHttpAddress) {
    // Pairs of typed text and the address expected back, with nullopt for a refusal. One closing
    // slash is dropped, but a path, a user name or a query is refused. The port may be left out,
    // though not after a colon, and the rows with 0 and 65536 mark the two ends of its range.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"http://127.0.0.1:8765", "http://127.0.0.1:8765"},
        {"http://127.0.0.1:8765/", "http://127.0.0.1:8765"},
        {"http://board.example", "http://board.example"},
        {"http://[::1]:80", "http://[::1]:80"},
        {"https://127.0.0.1:8765", std::nullopt},
        {"http://", std::nullopt},
        {"http://:8765", std::nullopt},
        {"http://host:", std::nullopt},
        {"http://host:0", std::nullopt},
        {"http://host:65536", std::nullopt},
        {"http://host:80/v1", std::nullopt},
        {"http://user@host", std::nullopt},
        {"http://host?x=1", std::nullopt},
        {"http://[::1", std::nullopt},
        {"http://[]:80", std::nullopt},
        {"127.0.0.1:8765", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(app::LeaderboardUrl(text), expected) << text;
    }
    // The same trimming has to reach the stored option: the slash after port 9 is gone.
    const Parsed good = ParseArguments({"--leaderboard", "http://127.0.0.1:9/"});
    ASSERT_TRUE(good.result.options) << good.err;
    EXPECT_EQ(good.result.options->leaderboardUrl, "http://127.0.0.1:9");
    const Parsed bad = ParseArguments({"--leaderboard", "ftp://x"});
    EXPECT_FALSE(bad.result.options);
    EXPECT_EQ(bad.result.exitCode, app::CommandLine::BadUsageExitCode);
    // The error shows the form that is expected, not just that the address was wrong.
    EXPECT_NE(bad.err.find("http://HOST:PORT"), std::string::npos) << bad.err;
    // Self-play with a board plays online; without one it stays offline.
    const Parsed online = ParseArguments({"--simulate", "2", "--leaderboard", "http://127.0.0.1:9"});
    ASSERT_TRUE(online.result.options) << online.err;
    EXPECT_FALSE(online.result.options->offline);
    const Parsed offline = ParseArguments({"--simulate", "2"});
    ASSERT_TRUE(offline.result.options) << offline.err;
    EXPECT_TRUE(offline.result.options->offline);
}
