// Keeps freed small blocks for the next allocation of the same size class: the frames of timed
// routines and the records of routines and tweens, which come and go every time an animation
// starts and ends, so a game in play reuses them instead of going to the heap each time.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Blocks up to MaxBlockSize bytes are kept in classes of BlockAlignment bytes, at most
// MaxKeptPerClass per class; larger ones, and those beyond what a class keeps, go straight to the
// global operator new and delete. Safe from any thread.
class SmallBlockPool {
public:
    static constexpr std::size_t BlockAlignment = 64;
    static constexpr std::size_t MaxBlockSize = 4096;
    static constexpr std::size_t MaxKeptPerClass = 256;

    [[nodiscard]] static void* Allocate(std::size_t size);
    // `size` must be the size given to Allocate.
    static void Release(void* block, std::size_t size) noexcept;

    // [Inspection, for tests] Blocks kept now, over every class.
    [[nodiscard]] static std::size_t KeptBlocks();
};

// An allocator over the pool, for std::allocate_shared of records that weak handles point to.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>& /*other*/) noexcept {}
    [[nodiscard]] T* allocate(std::size_t count) {
        return static_cast<T*>(SmallBlockPool::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        SmallBlockPool::Release(block, count * sizeof(T));
    }
    template <class U>
    bool operator==(const SmallBlockAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

} // namespace engine
