// CRC16 (XMODEM: polynomial 0x1021, initial value 0, no reflection), table-driven.
#include "redis/KeySlot.h"

#include <array>

namespace redis {
namespace {

// Each entry is what eight shifts make of one byte placed in the high half of the register. Byte 1
// starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth pushes that bit out and
// leaves 0x1021.
constexpr std::array<uint16_t, 256> MakeCrcTable() {
    std::array<uint16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        uint16_t crc = static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                      : static_cast<uint16_t>(crc << 1);
        }
        table[static_cast<size_t>(byte)] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> CrcTable = MakeCrcTable();

uint16_t Crc16(std::string_view bytes) {
    uint16_t crc = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        crc = static_cast<uint16_t>((crc << 8) ^ CrcTable[((crc >> 8) ^ byte) & 0xFF]);
    }
    return crc;
}

// The check value of CRC16/XMODEM.
static_assert(MakeCrcTable()[1] == 0x1021);

} // namespace

std::string_view HashedPart(std::string_view key) {
    const size_t open = key.find('{');
    if (open == std::string_view::npos) {
        return key;
    }
    // The search starts after the '{', so an earlier '}' is ignored: "}a{b}" hashes "b", and
    // "{{a}}" hashes "{a".
    const size_t close = key.find('}', open + 1);
    if (close == std::string_view::npos || close == open + 1) {
        return key;
    }
    // A view into the caller's bytes, valid only as long as they are.
    return key.substr(open + 1, close - open - 1);
}

uint16_t KeySlot(std::string_view key) { return static_cast<uint16_t>(Crc16(HashedPart(key)) % SlotCount); }

} // namespace redis
