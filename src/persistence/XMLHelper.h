// The stored form of the saved data: XML text, enciphered with two-key Triple DES, written as Base64.
#pragma once

#include "persistence/DecodeResult.h"
#include "persistence/SavedData.h"

#include <string>

class XMLHelper {
public:
    // The passphrase is a setting: this environment variable when it is set and not empty,
    // else the default. It is never printed or logged.
    static constexpr const char* PassphraseVariable = "GLOWTILE_SAVE_PASSPHRASE";
    static constexpr const char* DefaultPassphrase = "TidepoolLantern";

    [[nodiscard]] static std::string Passphrase();
    // The rule behind Passphrase(), given the variable's value (null when unset).
    [[nodiscard]] static std::string PassphraseFrom(const char* variableValue);

    // The indented XML text of the object, line feeds between lines and none at the end.
    template <typename T>
    [[nodiscard]] static std::string Serialize(const T& objectToSerialize);
    // Element order does not matter, unknown elements are skipped, missing ones stay at zero.
    // Values are read as written, in range or not (SavedDataLimits checks them), and whole: a
    // character reference to U+0000, which XML 1.0 does not allow, is kept as a NUL byte.
    template <typename T>
    [[nodiscard]] static DecodeResult<T> Deserialize(const std::string& stringToDeserialize);

    // Base64 of the Triple DES (ECB, PKCS #7) ciphertext of the text's UTF-8 bytes, keyed by
    // the MD5 digest of the passphrase. Throws std::runtime_error only when the cipher itself
    // is unavailable.
    [[nodiscard]] static std::string Encrypt(const std::string& inputString);
    [[nodiscard]] static std::string Encrypt(const std::string& inputString, const std::string& passphrase);
    // The plain text, or NotBase64 / CannotDecipher.
    [[nodiscard]] static DecodeResult<std::string> Decrypt(const std::string& inputString);
    [[nodiscard]] static DecodeResult<std::string> Decrypt(const std::string& inputString,
                                                           const std::string& passphrase);
};

template <>
std::string XMLHelper::Serialize<SavedData>(const SavedData& objectToSerialize);
template <>
DecodeResult<SavedData> XMLHelper::Deserialize<SavedData>(const std::string& stringToDeserialize);
