// The glowtile-server program as scripts/serve runs it: the line that names its address once it
// answers, a health check over HTTP, a clean exit on SIGTERM, and exit code 2 for a bad command
// line.
#include "support/redis/RedisProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// If the pipe cannot be made, pid stays -1 and output null, so the tests check pid before they
// read or wait.
struct Program {
    pid_t pid = -1;
    FILE* output = nullptr;
};

// Starts the program with its standard output on a pipe.
Program Start(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    std::vector<char*> argv;
    std::string binary = GLOWTILE_SERVER_BINARY;
    argv.push_back(binary.data());
    // execv takes writable char pointers, so the words are copied here. They must not be resized
    // once argv points into them.
    std::vector<std::string> words = arguments;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // argv is complete before the fork, so the child makes only plain system calls before it
    // becomes the server.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output that
        // the child inherited from the test.
        _exit(127);
    }
    // While the parent held this write end, fgets would never see end of file from a child that
    // died silently.
    close(pipeEnds[1]);
    return {pid, fdopen(pipeEnds[0], "r")};
}

// A death by signal gives 128 plus its number, so an unhandled SIGTERM (15) gives 143 and cannot
// pass for a clean 0.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ServerProgram, NamesItsAddressAnswersAndStopsOnSigterm) {
    if (!redis_test::RedisServerInstalled()) {
        GTEST_SKIP() << redis_test::RedisMissing;
    }
    redis_test::RedisSingle redis;
    // Port 0 lets the system pick a free port, which the printed line then tells.
    Program program =
        Start({"--listen", "127.0.0.1:0", "--redis", redis.Address().ToString(), "--threads", "2"});
    ASSERT_GT(program.pid, 0);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, program.output), nullptr);
    const std::string text = line;
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(text.substr(0, prefix.size()), prefix) << text;
    const int port = std::stoi(text.substr(prefix.size()));
    httplib::Client client("127.0.0.1", port);
    const httplib::Result health = client.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, R"({"status":"ok","store":"single"})");
    kill(program.pid, SIGTERM);
    EXPECT_EQ(Wait(program.pid), 0);
    // Closed only after the exit, so a last line printed while stopping still has a reader.
    std::fclose(program.output);
}

TEST(ServerProgram, BadCommandLinesExitWithTwo) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--listen", "nowhere"},
                                               {"--redis", "127.0.0.1:6379,"},
                                               {"--threads", "0"},
                                               {"--no-such-flag"}}) {
        Program program = Start(arguments);
        ASSERT_GT(program.pid, 0);
        EXPECT_EQ(Wait(program.pid), 2) << arguments[0];
        std::fclose(program.output);
    }
}

} // namespace
