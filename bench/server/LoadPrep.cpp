// glowtile_server_load_prep PORT RUNS PLAYERS THREADS OUT: readies a load run of glowtile-server
// on 127.0.0.1:PORT. It registers PLAYERS players, starts RUNS runs spread over them, plays each
// run's game by the rules with the advisor's moves (on THREADS threads), and writes OUT/posts.txt,
// one post a line ("TOKEN<tab>BODY"), and OUT/reader.txt, one token. It then replays every record
// once on one thread and prints what a replay costs: the figure a post's share is taken from.
#include "records/RecordFile.h"
#include "rules/GameRecord.h"

#include "support/WholeGame.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;

// Filled in two stages: the token, run id and seed come from the server one run after another,
// then a worker thread adds the record.
struct Prepared {
    std::string token;
    std::string runId;
    uint64_t seed = 0;
    rules::GameRecord record;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: glowtile_server_load_prep PORT RUNS PLAYERS THREADS OUT\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    const int players = std::atoi(argv[3]);
    const int threads = std::atoi(argv[4]);
    const std::string out = argv[5];
    // Text that isn't a number becomes 0 in atoi, so this test catches it too.
    if (port <= 0 || runs <= 0 || players <= 0 || threads <= 0) {
        std::fprintf(stderr, "glowtile_server_load_prep: PORT, RUNS, PLAYERS and THREADS must be positive\n");
        return 2;
    }
    httplib::Client http("127.0.0.1", port);
    std::vector<std::string> tokens;
    for (int i = 0; i < players; ++i) {
        const json body{{"name", "Load " + std::to_string(i + 1)}};
        const httplib::Result answer = http.Post("/v1/players", body.dump(), "application/json");
        // An empty result means no HTTP answer came at all, so the message below takes its text
        // from the client's error instead of a body.
        if (!answer || answer->status != 201) {
            std::fprintf(stderr, "glowtile_server_load_prep: registration failed: %s\n",
                         answer ? answer->body.c_str() : httplib::to_string(answer.error()).c_str());
            return 1;
        }
        tokens.push_back(json::parse(answer->body)["token"]);
    }
    // Sized once before the threads start: each worker writes into its own element, so the vector
    // needs no lock and must not grow while they run.
    std::vector<Prepared> prepared(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        Prepared& p = prepared[static_cast<size_t>(i)];
        // Runs go round the players in turn: 5 runs over 2 players use tokens 0, 1, 0, 1, 0.
        p.token = tokens[static_cast<size_t>(i % players)];
        const httplib::Result answer =
            http.Post("/v1/runs", {{"Authorization", "Bearer " + p.token}}, "", "application/json");
        if (!answer || answer->status != 201) {
            std::fprintf(stderr, "glowtile_server_load_prep: a run was refused: %s\n",
                         answer ? answer->body.c_str() : httplib::to_string(answer.error()).c_str());
            return 1;
        }
        const json run = json::parse(answer->body);
        p.runId = run["run_id"];
        // The seed is read as an unsigned 64-bit integer, with no pass through a double, which
        // would round large seeds and give another game.
        p.seed = run["seed"];
    }
    const auto playStart = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // Each fetch of the counter hands out an index once, so no game is played twice, and a
            // thread that draws a short game simply takes the next. With 3 runs and 2 threads, 0,
            // 1 and 2 are played, and the draws of 3 and 4 end the loops.
            for (size_t i = next++; i < prepared.size(); i = next++) {
                prepared[i].record = wholegame::PlayByTheRules(prepared[i].seed).record;
            }
        });
    }
    for (std::thread& worker : workers) {
        // All records must be complete before the loops below read them.
        worker.join();
    }
    const double playSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();

    std::ofstream posts(out + "/posts.txt");
    size_t moves = 0;
    size_t bytes = 0;
    for (const Prepared& p : prepared) {
        // Compact, as a game would send it.
        const std::string body =
            json{{"run_id", p.runId}, {"record", json::parse(records::ToJson(p.record))}}.dump();
        // JSON escapes tabs and line breaks inside strings and dump() adds none of its own, so the
        // first tab ends the token and each post stays on one line.
        posts << p.token << '\t' << body << '\n';
        moves += p.record.moves.size();
        bytes += body.size();
    }
    // Players is at least 1, so there is a first token. The temporary stream is closed at the end
    // of this statement.
    std::ofstream(out + "/reader.txt") << tokens.front() << '\n';

    const auto replayStart = std::chrono::steady_clock::now();
    // The scores are summed and printed so that the replays have a visible result and can't be
    // optimized away.
    int64_t checksum = 0;
    for (const Prepared& p : prepared) {
        checksum += rules::Replay(p.record).score;
    }
    const double replaySeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - replayStart).count();
    std::printf("prepared %d posts of %d players (games played in %.1f s on %d threads); mean %.1f moves, "
                "%.0f bytes a post\n",
                runs, players, playSeconds, threads, static_cast<double>(moves) / runs,
                static_cast<double>(bytes) / runs);
    // For example, 200 runs replayed in 0.05 s give 250 us a game and 4000 games/s.
    std::printf("replay: %.1f us a game on one core (%.0f games/s), checksum %lld\n",
                1e6 * replaySeconds / runs, runs / replaySeconds, static_cast<long long>(checksum));
    return 0;
}
