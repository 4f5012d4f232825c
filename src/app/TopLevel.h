// The program's one top-level error handler: whatever the run throws ends it with one line and
// exit code 1, as the command line promises, rather than through std::terminate.
#pragma once

#include <cstdio>
#include <functional>

namespace app {

class TopLevel {
public:
    // A display, data folder or file that cannot be used, or a run that failed.
    static constexpr int FailureExitCode = 1;

    // Runs `run` and returns its exit code. An exception that leaves it (one thrown out of
    // Engine::Step by a frame hook or a routine included) is caught once `run` has unwound, so
    // everything it made is released first, the last made first (in the game: the frame loop,
    // the platform, then the engine whose mixer the platform's sound card pulls). It becomes one
    // line on `err`, "glowtile: " and std::exception's what() with its line breaks as spaces and other
    // control characters escaped, or
    // "glowtile: unknown error" for anything else; and FailureExitCode. The saved data loses
    // nothing: every store write is committed as it is made.
    [[nodiscard]] static int Run(const std::function<int()>& run, std::FILE* err);
};

} // namespace app
