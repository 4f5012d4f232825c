// Fuzzes the command line: the input is split on NUL bytes into the argument vector after the
// program name. Every vector either stops with exit code 0 (help, version) or 2 (a mistake), or
// gives options that keep the rules the rest of the program relies on.
#include "app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool EndsWithPng(const std::string& name) {
    if (name.size() <= 4) {
        return false;
    }
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return tail == ".png";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments{"glowtile"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (size > 0) {
        arguments.push_back(current);
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    const app::CommandLine::Result result =
        app::CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
    if (!result.options) {
        Require(result.exitCode == 0 || result.exitCode == app::CommandLine::BadUsageExitCode);
        return 0;
    }
    const app::AppOptions& options = *result.options;
    Require(result.exitCode == 0);
    Require(!options.headless || options.frames || !options.artSheet.empty());
    Require(!options.frames || (*options.frames >= 1 && *options.frames <= 100000000));
    Require(!options.simulate || (*options.simulate >= 1 && *options.simulate <= 1000000));
    Require(!options.size || (options.size->width >= 64 && options.size->width <= 16384 &&
                              options.size->height >= 64 && options.size->height <= 16384));
    Require(options.screenshot.empty() || (EndsWithPng(options.screenshot) && options.frames));
    Require(options.artSheet.empty() || (EndsWithPng(options.artSheet) && options.headless));
    Require(!options.dataDir || !options.dataDir->empty());
    return 0;
}
