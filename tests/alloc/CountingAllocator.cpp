// A counting global operator new over malloc. Tracing keeps up to a few hundred distinct stacks
// in fixed arrays, so that keeping them allocates nothing itself.
#include "alloc/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Routes the replaced forms of operator new through Allocate, which counts while this flag is on
// and, when tracing, has Keep file the call stack. Start resets and switches counting on, Stop and
// Resume toggle it around the measured stretches, and PrintStacks reports what was kept.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Deeper stacks are cut here, so two that differ only further out count as one.
constexpr int Depth = 24;
constexpr int MaxStacks = 512;
struct Stack {
    std::array<void*, Depth> frames{};
    int depth = 0;
    long count = 0;
};
std::array<Stack, MaxStacks> stacks;
int stackCount = 0;
bool tracing = false;
bool tracingChecked = false;
// Stops an allocation made inside Keep from entering Keep again on the same thread.
thread_local bool inTrace = false;

void Keep() {
    if (inTrace) {
        return;
    }
    inTrace = true;
    Stack current;
    current.depth = backtrace(current.frames.data(), Depth);
    bool found = false;
    for (int i = 0; i < stackCount && !found; ++i) {
        if (stacks[i].depth == current.depth &&
            std::equal(current.frames.begin(), current.frames.begin() + current.depth,
                       stacks[i].frames.begin())) {
            ++stacks[i].count;
            found = true;
        }
    }
    // Once the table is full, new stacks are dropped though still counted, so the printed counts
    // can add up to less than the total.
    if (!found && stackCount < MaxStacks) {
        current.count = 1;
        stacks[stackCount++] = current;
    }
    inTrace = false;
}

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
        if (tracing) {
            Keep();
        }
    }
    // malloc(0) may return null, which would look like a failure here, so one byte is asked for
    // instead.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Counted like the throwing form; only the failure differs, turned into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace alloctest {

void Start() {
    // The environment is read on the first Start only; changing the variable later has no effect.
    if (!tracingChecked) {
        tracingChecked = true;
        tracing = std::getenv("GLOWTILE_ALLOC_TRACE") != nullptr;
        if (tracing) {
            void* warm[2];
            (void)backtrace(warm, 2); // loads the unwinder before anything is counted
        }
    }
    // Old entries stay in the array but are out of reach, and get overwritten as new stacks come
    // in.
    stackCount = 0;
    allocations = 0;
    counting = true;
}

// The total runs on across Resume: 3 counted, then 2 more after a Resume, returns 5, so a caller
// wanting one stretch subtracts.
long Stop() {
    counting = false;
    return allocations.load();
}

void Resume() { counting = true; }

long Counted() { return allocations.load(); }

void PrintStacks(const char* title) {
    if (!tracing) {
        return;
    }
    // Paused so that printing isn't counted; the earlier state is put back at the end.
    const bool was = counting.exchange(false);
    std::sort(stacks.begin(), stacks.begin() + stackCount,
              [](const Stack& a, const Stack& b) { return a.count > b.count; });
    std::fprintf(stderr, "== allocation stacks: %s (%d distinct)\n", title, stackCount);
    for (int i = 0; i < stackCount; ++i) {
        std::fprintf(stderr, "-- %ld times\n", stacks[i].count);
        // The symbols go straight to the descriptor, past stdio, so the heading must be flushed
        // first to stay above them.
        std::fflush(stderr);
        backtrace_symbols_fd(stacks[i].frames.data(), stacks[i].depth, STDERR_FILENO);
    }
    counting = was;
}

} // namespace alloctest
