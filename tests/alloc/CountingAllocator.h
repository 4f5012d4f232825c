// The allocation counter of the allocation tests: the global operator new of this program counts
// the allocations made while counting is on. With GLOWTILE_ALLOC_TRACE set in the environment it
// also keeps the distinct call stacks of what it counted, to be printed where they came from.
#pragma once

#include <cstdio>

namespace alloctest {

// Starts counting from zero (and forgets the stacks kept).
void Start();
// Stops counting and returns the allocations counted since Start.
long Stop();
// Counting without resetting, for a phase measured over many separate frames.
void Resume();
[[nodiscard]] long Counted();

// With tracing on: writes the kept stacks, the most frequent first, under `title` to stderr.
void PrintStacks(const char* title);

} // namespace alloctest
