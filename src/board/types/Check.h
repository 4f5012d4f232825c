// A check for programming errors that stops the program with a clear message in every build.
#pragma once

#include "board/types/BoardDefinition.h"

#include <cstdint>

namespace check_detail {

// Prints "file:line: message" to the error stream and aborts; never returns.
[[noreturn]] void Fail(const char* file, int line, const char* message);
// Prints "file:line: message (y, x)" for a coordinate that broke the grid's bounds, and aborts.
[[noreturn]] void FailAtCoordinate(const char* file, int line, const char* message, int32_t y, int32_t x);

} // namespace check_detail

// Stops the program when `condition` is false. Used only for states callers must never
// produce (a cell off the grid, overlapping blocks fed to gravity); never compiled out.
#define GT_CHECK(condition, message)                                                                         \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::check_detail::Fail(__FILE__, __LINE__, "check failed: " #condition ": " message);              \
        }                                                                                                    \
    } while (false)

// Stops the program when the coordinate lies outside the 14 x 8 grid.
#define GT_CHECK_INSIDE_GRID(coordinate)                                                                     \
    do {                                                                                                     \
        const auto& checkedCoordinate_ = (coordinate);                                                       \
        if (!::BoardDefinition::Contains(checkedCoordinate_)) {                                              \
            ::check_detail::FailAtCoordinate(__FILE__, __LINE__, "coordinate outside the grid",              \
                                             checkedCoordinate_.y, checkedCoordinate_.x);                    \
        }                                                                                                    \
    } while (false)
