// Failure reporting of the programming-error checks.
#include "board/types/Check.h"

#include <cstdio>
#include <cstdlib>

namespace check_detail {

void Fail(const char* file, int line, const char* message) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message);
    // abort need not flush open streams, so a message still buffered could be lost without this.
    std::fflush(stderr);
    std::abort();
}

void FailAtCoordinate(const char* file, int line, const char* message, int32_t y, int32_t x) {
    // The casts give %d the plain int it reads, whatever type int32_t stands for.
    std::fprintf(stderr, "%s:%d: %s (y %d, x %d)\n", file, line, message, static_cast<int>(y),
                 static_cast<int>(x));
    std::fflush(stderr);
    std::abort();
}

} // namespace check_detail
