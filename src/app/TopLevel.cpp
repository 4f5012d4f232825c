// Turns an exception that leaves the run into the command line's one line and exit code.
#include "app/TopLevel.h"

#include "engine/base/ExceptionText.h"

#include <string>

namespace app {

int TopLevel::Run(const std::function<int()>& run, std::FILE* err) {
    try {
        return run();
    } catch (...) {
        const std::string text = engine::CurrentExceptionText();
        std::fprintf(err, "glowtile: %s\n", text.c_str());
        return FailureExitCode;
    }
}

} // namespace app
