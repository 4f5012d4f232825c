// Named layers and masks of them, for ray casts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Layer names get numbers on first use, in the order they are first named ("Default" is 0),
// for the whole run; at most 32 names. A mask has bit n set for layer n.
class LayerMask {
public:
    static constexpr int MaxLayers = 32;
    static constexpr uint32_t Everything = 0xFFFFFFFFu;

    // The layer's number, given one if new; -1 when all 32 are taken by other names.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // The name of a numbered layer; empty when none has it.
    [[nodiscard]] static std::string LayerToName(int layer);
    [[nodiscard]] static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Whether an object on layer `name` is in the mask.
    [[nodiscard]] static bool Contains(uint32_t mask, std::string_view name);
};

} // namespace engine
