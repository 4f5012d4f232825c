/*
 * Checks a pool of small memory blocks through what it hands out and what KeptBlocks counts.
 * Released blocks wait in a list for their size class, and a later allocation of that class takes
 * the last one put there. The pool's state is static, so blocks kept by one case or test are still
 * there for the next; the checks therefore compare counts with an earlier reading. The last test
 * goes through SmallBlockAllocator, where shared and weak pointers decide when a block returns.
 */
#include "engine/base/SmallBlockPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using engine::SmallBlockPool;

TEST(SmallBlockPool, AFreedBlockIsHandedOutAgainForAnySizeOfItsClassOnly) {
    struct Case {
        std::size_t first;
        std::size_t second;
        bool reused;
    };
    const std::vector<Case> cases{
        {64, 64, true},   {1, 64, true},      {65, 128, true},     {100, 70, true}, {64, 65, false},
        {128, 64, false}, {4096, 4096, true}, {5000, 5000, false}, // beyond the largest class: never kept
    };
    for (const Case& c : cases) {
        void* block = SmallBlockPool::Allocate(c.first);
        std::memset(block, 0x5a, c.first); // the whole size asked for is usable
        const std::size_t kept = SmallBlockPool::KeptBlocks();
        SmallBlockPool::Release(block, c.first);
        // Release must be given the size used to allocate. Of the sizes here only 5000 lies above
        // MaxBlockSize, so that block leaves the count as it was.
        const bool keptIt = SmallBlockPool::KeptBlocks() == kept + 1;
        EXPECT_EQ(keptIt, c.first <= SmallBlockPool::MaxBlockSize) << c.first;
        void* again = SmallBlockPool::Allocate(c.second);
        std::memset(again, 0x3c, c.second);
        if (c.reused) {
            EXPECT_EQ(again, block) << c.first << " then " << c.second;
        }
        SmallBlockPool::Release(again, c.second);
        // The second size was of another class, so the kept block must have stayed in its own
        // list. After 64 then 65, asking for 64 again returns the first block.
        if (!c.reused && keptIt) {
            void* first = SmallBlockPool::Allocate(c.first); // the one kept earlier, still there
            EXPECT_EQ(first, block);
            SmallBlockPool::Release(first, c.first);
        }
    }
}

TEST(SmallBlockPool, KeepsAtMostItsShareOfAClassAndGivesTheRestBack) {
    const std::size_t before = SmallBlockPool::KeptBlocks();
    std::vector<void*> blocks;
    // Forty more than a full list can supply or take back, so both the allocations and the
    // releases run past its limit.
    const std::size_t many = SmallBlockPool::MaxKeptPerClass + 40;
    for (std::size_t i = 0; i < many; ++i) {
        blocks.push_back(SmallBlockPool::Allocate(3000));
    }
    EXPECT_LE(SmallBlockPool::KeptBlocks(), before); // they came out of the class's list
    for (void* block : blocks) {
        SmallBlockPool::Release(block, 3000);
    }
    EXPECT_LE(SmallBlockPool::KeptBlocks(), before + SmallBlockPool::MaxKeptPerClass);
    EXPECT_GE(SmallBlockPool::KeptBlocks(), SmallBlockPool::MaxKeptPerClass);
}

TEST(SmallBlockPool, SharedRecordsLiveWhileAWeakHandleLooksAtThemAndTheirBlockIsKeptAfter) {
    struct Record {
        int value = 0;
        std::vector<int> payload;
    };
    std::weak_ptr<Record> handle;
    const void* address = nullptr;
    {
        // allocate_shared puts the record and its control block in one allocation, so a weak
        // handle holds back the memory of both.
        auto record = std::allocate_shared<Record>(engine::SmallBlockAllocator<Record>{});
        record->value = 7;
        record->payload.assign(10, 1);
        handle = record;
        address = record.get();
    }
    EXPECT_TRUE(handle.expired());
    // The control block is still the handle's: the pool has not been given it yet.
    auto other = std::allocate_shared<Record>(engine::SmallBlockAllocator<Record>{});
    const void* otherAddress = other.get();
    EXPECT_NE(otherAddress, address);
    // The order matters: the handle goes last so that its block is the first to be handed out
    // again.
    other.reset();
    handle.reset();
    // Now both blocks are back, the last one first; a new record takes it, freshly made.
    auto reused = std::allocate_shared<Record>(engine::SmallBlockAllocator<Record>{});
    EXPECT_EQ(static_cast<const void*>(reused.get()), address);
    EXPECT_EQ(reused->value, 0);
    EXPECT_TRUE(reused->payload.empty());
}

} // namespace
