// Block construction by shape.
#include "board/BlockFactory.h"

#include "board/BlockShapes.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace {

// Gravity makes a new object of every block at every fall and lets the old ones go, so the
// freed memory of one size is kept for the next blocks, on each thread: a few hundred blocks'
// worth at most. A thread's store lives as long as the thread; memory freed after it is gone
// (a block outliving its thread's store at exit) goes back to the heap at once.
template <size_t Size>
class Spare {
public:
    static void* Take() {
        if (State() == Gone) {
            return ::operator new(Size);
        }
        std::vector<void*>& free = Of().free;
        if (free.empty()) {
            return ::operator new(Size);
        }
        void* memory = free.back();
        free.pop_back();
        return memory;
    }
    static void Give(void* memory) {
        if (State() == Gone || Of().free.size() >= Kept) {
            ::operator delete(memory);
            return;
        }
        Of().free.push_back(memory);
    }

private:
    static constexpr size_t Kept = 512;
    enum : int { Unmade, Alive, Gone };
    std::vector<void*> free;

    Spare() { State() = Alive; }
    ~Spare() {
        for (void* memory : free) {
            ::operator delete(memory);
        }
        State() = Gone;
    }
    static int& State() {
        thread_local int state = Unmade;
        return state;
    }
    static Spare& Of() {
        thread_local Spare spare;
        return spare;
    }
};

template <class T>
struct Recycled {
    using value_type = T;
    Recycled() = default;
    template <class U>
    explicit Recycled(const Recycled<U>& /*other*/) {}
    T* allocate(size_t count) {
        if (count != 1) {
            return static_cast<T*>(::operator new(count * sizeof(T)));
        }
        return static_cast<T*>(Spare<sizeof(T)>::Take());
    }
    void deallocate(T* memory, size_t count) {
        if (count != 1) {
            ::operator delete(memory);
            return;
        }
        Spare<sizeof(T)>::Give(memory);
    }
    template <class U>
    bool operator==(const Recycled<U>& /*other*/) const {
        return true;
    }
};

template <class Shape>
BlockPtr Make(int32_t id, BlockColorAndType colorAndType, SquareCoordinate last, SquareCoordinate now) {
    return std::allocate_shared<Shape>(Recycled<Shape>(), id, colorAndType, last, now);
}

} // namespace

BlockPtr BlockFactory::GetBlock(int32_t id, BlockColorAndType blockColorAndType,
                                SquareCoordinate lastWorldCoordinate, SquareCoordinate worldCoordinate) {
    const auto& ct = blockColorAndType;
    const auto& last = lastWorldCoordinate;
    const auto& now = worldCoordinate;
    switch (blockColorAndType.blockType) {
    case BlockType::One_Square:
        return Make<OneSquareBlock>(id, ct, last, now);
    case BlockType::Two_Square_Horizontal:
        return Make<TwoSquareHorizontalBlock>(id, ct, last, now);
    case BlockType::Two_Square_Vertical:
        return Make<TwoSquareVerticalBlock>(id, ct, last, now);
    case BlockType::Three_Square_Horizontal:
        return Make<ThreeSquareHorizontalBlock>(id, ct, last, now);
    case BlockType::Three_Square_L_1:
        return Make<ThreeSquareL1Block>(id, ct, last, now);
    case BlockType::Three_Square_L_2:
        return Make<ThreeSquareL2Block>(id, ct, last, now);
    case BlockType::Three_Square_L_3:
        return Make<ThreeSquareL3Block>(id, ct, last, now);
    case BlockType::Three_Square_L_4:
        return Make<ThreeSquareL4Block>(id, ct, last, now);
    case BlockType::Four_Square:
        return Make<FourSquareBlock>(id, ct, last, now);
    case BlockType::None:
        break;
    }
    return nullptr;
}

BlockPtr BlockFactory::GetBlock(const BlockPtr& block) {
    if (!block) {
        return nullptr;
    }
    // The copy's class follows the stored record, not the source object's class.
    return GetBlock(block->ID, block->blockColorAndType, block->lastWorldCoordinate, block->worldCoordinate);
}
