// The run-wide table of layer names.
#include "engine/input/LayerMask.h"

#include <array>

namespace engine {

namespace {
// A name's index is its layer number, and the first count entries are in use. "Default" fills slot
// 0 from the start, hence the count of 1.
struct LayerTable {
    std::array<std::string, LayerMask::MaxLayers> names{"Default"};
    int count = 1;
};

LayerTable& Table() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialization.
    static LayerTable table;
    return table;
}

// Looking up an existing name never allocates: the comparisons are against string views.
int Find(std::string_view name) {
    const LayerTable& table = Table();
    for (int i = 0; i < table.count; ++i) {
        if (table.names[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (const int found = Find(name); found >= 0) {
        return found;
    }
    LayerTable& table = Table();
    // Known names were already returned above, so a full table turns away just new ones.
    if (table.count >= MaxLayers) {
        return -1;
    }
    table.names[static_cast<size_t>(table.count)] = std::string(name);
    return table.count++;
}

std::string LayerMask::LayerToName(int layer) {
    const LayerTable& table = Table();
    return layer >= 0 && layer < table.count ? table.names[static_cast<size_t>(layer)] : std::string{};
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (const std::string_view name : names) {
        if (const int layer = NameToLayer(name); layer >= 0) {
            // With "Default" as 0 and another name as 1, the mask is 1 | 2 = 3. Names that get no
            // number are left out.
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

bool LayerMask::Contains(uint32_t mask, std::string_view name) {
    // Asking about a new name also gives it a number. A name refused with -1 is in no mask, not
    // even Everything, and the check keeps -1 out of the shift.
    const int layer = NameToLayer(name);
    return layer >= 0 && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

} // namespace engine
