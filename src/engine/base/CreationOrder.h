// A number that grows with every component made (clones included), for "latest created" ties.
#pragma once

#include <cstdint>

namespace engine {

// Held as a member by components that are drawn or picked: draw order and pick ties fall back
// to it, so that equal sort orders are settled the same way on every run. A copy (a clone made
// by Instantiate) is a new thing and takes a new, later number.
class CreationOrder {
public:
    CreationOrder() : _serial(Next()) {}
    CreationOrder(const CreationOrder&) : _serial(Next()) {}
    CreationOrder& operator=(const CreationOrder&) { return *this; }

    [[nodiscard]] uint64_t Serial() const { return _serial; }

private:
    static uint64_t Next() {
        static uint64_t counter = 0; // main thread only, like every scene object
        return ++counter;
    }
    uint64_t _serial;
};

} // namespace engine
