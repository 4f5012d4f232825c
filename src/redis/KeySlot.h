// The cluster slot of a key: CRC16 (XMODEM) of the key, or of its {hash tag}, mod 16384.
#pragma once

#include <cstdint>
#include <string_view>

namespace redis {

inline constexpr int SlotCount = 16384;

// The hash tag rule: when the key holds a '{' followed later by a '}' with at least one byte
// between them, only the bytes between the first '{' and the first '}' after it are hashed.
// "{user1}.name" and "{user1}.runs" share a slot; "{}x" and "a{b" are hashed whole.
[[nodiscard]] uint16_t KeySlot(std::string_view key);

// The part of the key that is hashed (the tag, or the whole key).
[[nodiscard]] std::string_view HashedPart(std::string_view key);

} // namespace redis
