// The figures taken on whole processes of the game. Its headless start beside its floor, in one
// run: `glowtile --headless --frames 1` (a fresh data folder each time) and the floor program
// (bench/floor/StartFloor.cpp: SDL without video, an offscreen surface, the software renderer,
// fontconfig, one blended text) are run in turn, a pair at a time, and each figure is the median
// over the pairs: the game's start to its first frame (against the floor's whole run, which is
// its one frame), the process's wall time and its peak resident memory, and the game's over the
// floor's, with the art drawn at every start, drawn and kept in an empty cache folder, and read
// from the folder a start before filled. And self-play: the turns a second `glowtile --simulate` reports,
// against its goal.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ; // NOLINT: POSIX names it so

namespace {

struct Run {
    double milliseconds = 0.0;
    double peakMegabytes = 0.0;
    bool ok = false;
    long long spawnedAt = 0; // the wall clock at the spawn, in nanoseconds
};

long long WallClockNow() {
    timespec now{};
    (void)clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The milliseconds from the spawn to the first frame's end, as the game printed it on its
// standard error (GLOWTILE_FIRST_FRAME_STAMP); negative if it printed none.
double FirstFrameMilliseconds(const Run& run, const std::string& errors) {
    std::ifstream in(errors);
    std::string line;
    constexpr std::string_view Stamp = "glowtile: first frame ";
    while (std::getline(in, line)) {
        if (line.rfind(Stamp, 0) == 0) {
            return static_cast<double>(std::strtoll(line.c_str() + Stamp.size(), nullptr, 10) -
                                       run.spawnedAt) /
                   1e6;
        }
    }
    return -1.0;
}

// One run of the command to its end; its wall time from the spawn to the reaping, and the peak
// resident memory the kernel kept for it. What it prints is thrown away; what it writes to its
// standard error goes to the file `errors` when one is named.
Run RunOnce(std::vector<std::string> arguments, const std::string& errors = {}) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    Run run;
    run.spawnedAt = WallClockNow();
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    run.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Headless and silent, as the tests run the game.
void Quiet() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// How the game's starts meet the art kept between runs (the second argument of the case).
enum ArtKept : int64_t {
    NoCache = 0, // the art drawn at every start, as with GLOWTILE_NO_ART_CACHE
    Cold = 1,    // a cache folder emptied before each start: drawn, then kept
    Warm = 2,    // the art kept by the start before: read
};

void StartUpAgainstFloor(benchmark::State& state) {
    Quiet();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glowtile-start-bench-" + std::to_string(getpid()));
    const std::filesystem::path cacheHome = folder.string() + "-cache";
    const auto kept = static_cast<ArtKept>(state.range(1));
    if (kept == NoCache) {
        setenv("GLOWTILE_NO_ART_CACHE", "1", 1);
    } else {
        unsetenv("GLOWTILE_NO_ART_CACHE");
        setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
    }
    std::filesystem::remove_all(cacheHome);
    setenv("GLOWTILE_FIRST_FRAME_STAMP", "1", 1);
    const std::string errors = folder.string() + ".err";
    const auto pairs = static_cast<size_t>(state.range(0));
    std::vector<double> firstFrames;
    std::vector<double> gameTimes;
    std::vector<double> floorTimes;
    std::vector<double> gamePeaks;
    std::vector<double> floorPeaks;
    for (auto _ : state) {
        for (size_t pair = 0; pair <= pairs; ++pair) {
            std::filesystem::remove_all(folder);
            if (kept == Cold) {
                std::filesystem::remove_all(cacheHome);
            }
            const Run game = RunOnce(
                {GLOWTILE_BINARY, "--headless", "--frames", "1", "--data-dir", folder.string()}, errors);
            const Run floor = RunOnce({START_FLOOR_BINARY});
            const double firstFrame = FirstFrameMilliseconds(game, errors);
            if (!game.ok || !floor.ok || firstFrame < 0.0) {
                state.SkipWithError(
                    "the game or the floor did not run to its end, or no first frame was stamped");
                std::filesystem::remove_all(folder);
                std::filesystem::remove_all(cacheHome);
                std::filesystem::remove(errors);
                return;
            }
            if (pair == 0) {
                continue; // the first pair warms the caches of the file system
            }
            firstFrames.push_back(firstFrame);
            gameTimes.push_back(game.milliseconds);
            floorTimes.push_back(floor.milliseconds);
            gamePeaks.push_back(game.peakMegabytes);
            floorPeaks.push_back(floor.peakMegabytes);
        }
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(cacheHome);
    std::filesystem::remove(errors);
    unsetenv("GLOWTILE_FIRST_FRAME_STAMP");
    const double firstFrame = Median(firstFrames);
    const double gameTime = Median(gameTimes);
    const double floorTime = Median(floorTimes);
    const double gamePeak = Median(gamePeaks);
    const double floorPeak = Median(floorPeaks);
    // The floor draws its one frame and ends: its whole run is its start to its first frame.
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["first_frame_ratio"] = firstFrame / floorTime;
    state.counters["game_ms"] = gameTime;
    state.counters["floor_ms"] = floorTime;
    state.counters["wall_ratio"] = gameTime / floorTime;
    state.counters["game_peak_MB"] = gamePeak;
    state.counters["floor_peak_MB"] = floorPeak;
    state.counters["peak_ratio"] = gamePeak / floorPeak;
}

// `glowtile --simulate 20 --seed 1` a few times (the game's signature run); the median of the
// turns a second it reports on its standard error, and that over the goal of 15,000.
void SelfPlayTurnsPerSecond(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("glowtile-selfplay-bench-" + std::to_string(getpid()));
    const std::string errors = folder.string() + ".err";
    Quiet();
    std::vector<double> rates;
    for (auto _ : state) {
        for (int64_t run = 0; run < state.range(0); ++run) {
            std::filesystem::remove_all(folder);
            const Run played = RunOnce(
                {GLOWTILE_BINARY, "--simulate", "20", "--seed", "1", "--data-dir", folder.string()}, errors);
            std::ifstream in(errors);
            std::stringstream text;
            text << in.rdbuf();
            // "throughput: 1186 turns in 0.258 s, 4593 turns per second"
            const std::string all = text.str();
            const size_t at = all.find(", ", all.find("throughput: "));
            if (!played.ok || at == std::string::npos) {
                state.SkipWithError("the self-play run failed or printed no throughput");
                break;
            }
            rates.push_back(std::strtod(all.c_str() + at + 2, nullptr));
        }
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove(errors);
    if (rates.empty()) {
        return;
    }
    const double rate = Median(rates);
    state.counters["turns_per_s"] = rate;
    state.counters["of_goal"] = rate / 15000.0;
}

} // namespace

// Pairs counted after one that warms up: 7 by default; `--benchmark_filter` and the test's short
// run keep it to this one case.
// The art: drawn at every start, drawn and kept (a first start), read from the cache.
BENCHMARK(StartUpAgainstFloor)
    ->ArgNames({"pairs", "art_kept"})
    ->Args({7, NoCache})
    ->Args({7, Cold})
    ->Args({7, Warm})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SelfPlayTurnsPerSecond)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);
