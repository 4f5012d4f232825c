// RAND_bytes and SHA-256 through OpenSSL.
#include "server/Secrets.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace server {

namespace {

// Writes two digits a byte, the high four bits first, into a string already sized for them. The
// byte 0x0A becomes "0a": leading zeros stay, so the length depends on `size` alone, and IsHex can
// demand an exact length.
std::string Hex(const unsigned char* data, size_t size) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        text[2 * i] = Digits[data[i] >> 4];
        text[2 * i + 1] = Digits[data[i] & 0x0F];
    }
    return text;
}

// RAND_bytes takes its count as an int, so `size` must fit one. Any result but 1 throws, so a
// buffer left unfilled is never used.
void FillRandom(unsigned char* data, size_t size) {
    if (RAND_bytes(data, static_cast<int>(size)) != 1) {
        throw std::runtime_error("the random generator failed");
    }
}

} // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> data(bytes);
    FillRandom(data.data(), data.size());
    return Hex(data.data(), data.size());
}

uint64_t RandomSeed() {
    unsigned char data[8];
    FillRandom(data, sizeof data);
    uint64_t seed = 0;
    for (const unsigned char byte : data) {
        seed = (seed << 8) | byte;
    }
    // Dropping the low 11 of the 64 bits leaves 53.
    return seed >> 11;
}

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return Hex(digest, sizeof digest);
}

bool IsHex(std::string_view text, size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

Token NewToken() {
    Token token;
    token.playerId = RandomHex(PlayerIdBytes);
    token.text = token.playerId + "." + RandomHex(SecretBytes);
    return token;
}

std::optional<std::string> PlayerIdOfToken(std::string_view token) {
    const size_t dot = token.find('.');
    // Without a dot the first test ends the check, before `dot + 1` could wrap around. Both halves
    // must have their exact length in hex, so a second dot or an upper-case digit is refused too.
    if (dot == std::string_view::npos || !IsHex(token.substr(0, dot), PlayerIdBytes * 2) ||
        !IsHex(token.substr(dot + 1), SecretBytes * 2)) {
        return std::nullopt;
    }
    return std::string(token.substr(0, dot));
}

} // namespace server
