// Random ids, tokens and seeds from OpenSSL's generator, and the digest a token is kept as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// `bytes` random bytes as lower-case hex (RAND_bytes); throws std::runtime_error if the
// generator fails, rather than hand out a guessable value.
[[nodiscard]] std::string RandomHex(size_t bytes);
// A game seed below 2^53, so that every JSON reader holds it exactly.
[[nodiscard]] uint64_t RandomSeed();
// SHA-256 as lower-case hex.
[[nodiscard]] std::string Sha256Hex(std::string_view data);

// A player's token is "<player id>.<secret>": 16 hex digits, a dot, 64 hex digits. The server
// keeps only its digest, in the player's hash, and finds the hash through the id.
inline constexpr size_t PlayerIdBytes = 8;
inline constexpr size_t SecretBytes = 32;
inline constexpr size_t RunIdBytes = 16;

struct Token {
    std::string playerId;
    std::string text;
};
[[nodiscard]] Token NewToken();
// The player id of a well-formed token, nothing for anything else (no Redis key is ever built
// from a text that is not plain hex).
[[nodiscard]] std::optional<std::string> PlayerIdOfToken(std::string_view token);
[[nodiscard]] bool IsHex(std::string_view text, size_t length);

} // namespace server
