// The outcome of reading a stored entry: the value, or why it could not be read.
#pragma once

#include <optional>
#include <string>
#include <utility>

enum class DecodeFailure {
    None,
    NotBase64,      // the entry is not standard Base64 text
    CannotDecipher, // wrong passphrase, bad padding or a ciphertext cut short
    NotXml,         // the plain text is not an XML document
    NotSavedData,   // the document's root element is not SavedData
    BadValue,       // an element's text is not a value of the member's type
};

template <typename T>
struct DecodeResult {
    std::optional<T> value;
    DecodeFailure failure = DecodeFailure::None;
    // Says what went wrong, for the player's log; never holds the passphrase or the entry.
    std::string reason;

    [[nodiscard]] static DecodeResult Ok(T decoded) { return {std::move(decoded), DecodeFailure::None, {}}; }
    [[nodiscard]] static DecodeResult Fail(DecodeFailure why, std::string text) {
        return {std::nullopt, why, std::move(text)};
    }
    [[nodiscard]] explicit operator bool() const { return value.has_value(); }
};
