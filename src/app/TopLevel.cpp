// Turns an exception that leaves the run into the command line's one line and exit code.
#include "app/TopLevel.h"

#include <algorithm>
#include <exception>
#include <string>

namespace app {

namespace {

// What the exception in flight says, on one line. Only inside a catch block.
std::string DescribeCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        std::string text = error.what();
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return text;
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

int TopLevel::Run(const std::function<int()>& run, std::FILE* err) {
    try {
        return run();
    } catch (...) {
        const std::string text = DescribeCurrentException();
        std::fprintf(err, "glowtile: %s\n", text.c_str());
        return FailureExitCode;
    }
}

} // namespace app
