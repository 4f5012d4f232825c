// The pool's classes: singly linked lists threaded through the kept blocks themselves, behind one
// lock. Everything here is trivially destructible, so blocks freed while the program ends (by
// objects destroyed after this file's statics) still find valid lists.
#include "engine/base/SmallBlockPool.h"

#include <array>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLOWTILE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(GLOWTILE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define GLOWTILE_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define GLOWTILE_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define GLOWTILE_POISON(block, size) ((void)(block), (void)(size))
#define GLOWTILE_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace engine {
namespace {

constexpr std::size_t ClassCount = SmallBlockPool::MaxBlockSize / SmallBlockPool::BlockAlignment;

struct FreeBlock {
    FreeBlock* next;
};

struct Classes {
    std::array<FreeBlock*, ClassCount> heads;
    std::array<std::size_t, ClassCount> counts;
};

// Zero-initialised before any code runs; never destroyed.
constinit Classes classes{};
constinit std::mutex lock;

// The class of a size: 1..64 -> 0, 65..128 -> 1, ...
std::size_t ClassOf(std::size_t size) { return (size - 1) / SmallBlockPool::BlockAlignment; }
std::size_t ClassSize(std::size_t index) { return (index + 1) * SmallBlockPool::BlockAlignment; }

} // namespace

void* SmallBlockPool::Allocate(std::size_t size) {
    if (size == 0 || size > MaxBlockSize) {
        return ::operator new(size == 0 ? 1 : size);
    }
    const std::size_t index = ClassOf(size);
    {
        const std::lock_guard guard(lock);
        if (FreeBlock* block = classes.heads[index]) {
            GLOWTILE_UNPOISON(block + 1, ClassSize(index) - sizeof(FreeBlock));
            classes.heads[index] = block->next;
            --classes.counts[index];
            return block;
        }
    }
    // Made at the full size of its class, so any size of the class can reuse it.
    return ::operator new(ClassSize(index));
}

void SmallBlockPool::Release(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    if (size == 0 || size > MaxBlockSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(size);
    {
        const std::lock_guard guard(lock);
        if (classes.counts[index] < MaxKeptPerClass) {
            auto* kept = static_cast<FreeBlock*>(block);
            kept->next = classes.heads[index];
            classes.heads[index] = kept;
            ++classes.counts[index];
            // Under the address sanitizer a kept block reads as freed until it is handed out again,
            // all but its link, which the leak checker follows to the blocks kept behind it.
            GLOWTILE_POISON(kept + 1, ClassSize(index) - sizeof(FreeBlock));
            return;
        }
    }
    ::operator delete(block);
}

std::size_t SmallBlockPool::KeptBlocks() {
    const std::lock_guard guard(lock);
    std::size_t kept = 0;
    for (const std::size_t count : classes.counts) {
        kept += count;
    }
    return kept;
}

} // namespace engine
