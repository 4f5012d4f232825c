// The stored form of the saved data: XML text, enciphered with two-key Triple DES, written as Base64.
#include "persistence/XMLHelper.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// [SECTION] XML text

constexpr std::string_view Declaration = R"(<?xml version="1.0" encoding="utf-16"?>)";
// The two literals join into one start tag, so the blank that ends the first one is needed to
// separate the attributes.
constexpr std::string_view RootStart = R"(<SavedData xmlns:xsd="http://www.w3.org/2001/XMLSchema" )"
                                       R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)";
constexpr std::string_view RootEnd = "</SavedData>";

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            // A reader turns a raw carriage return into a line feed, so a name holding one
            // would come back changed after a restart; the character reference survives.
            out += "&#xD;";
            break;
        case '\0':
            // A raw NUL byte ends the document for a reader. The reader keeps this reference
            // as the byte it stands for, so what was read is written back as it was.
            out += "&#0;";
            break;
        default:
            out += c;
        }
    }
}

// The element name is written unescaped and must be a valid XML name. Each element brings its own
// line break in front, so the caller adds none between elements.
void AppendElement(std::string& out, std::string_view name, std::string_view text) {
    out += "\n  <";
    out += name;
    // An empty text, such as an empty user name, becomes a self-closing element and reads back as
    // empty.
    if (text.empty()) {
        out += " />";
        return;
    }
    out += '>';
    AppendEscaped(out, text);
    out += "</";
    out += name;
    out += '>';
}

// The result is a view into the caller's text and must not outlive it. Text of blanks only gives
// an empty view.
std::string_view TrimXmlWhitespace(std::string_view text) {
    constexpr std::string_view Whitespace = " \t\r\n";
    const auto first = text.find_first_not_of(Whitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    // For a blank, "42" and a line feed, first is 1 and the last position is 2, so the length is 2
    // - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(Whitespace) - first + 1);
}

// The match is exact in case, so "True" is refused, and so is an empty text.
std::optional<bool> ParseBool(std::string_view text) {
    const std::string_view trimmed = TrimXmlWhitespace(text);
    if (trimmed == "true" || trimmed == "1") {
        return true;
    }
    if (trimmed == "false" || trimmed == "0") {
        return false;
    }
    return std::nullopt;
}

// The whole trimmed text must be one decimal number that fits the type. "12a" fails because
// parsing stops before its end, and 2147483648 fails as an int32_t instead of wrapping round.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
    std::string_view trimmed = TrimXmlWhitespace(text);
    // std::from_chars accepts a minus but no plus, so one leading plus is taken off: "+7" reads as
    // 7. "+-7" keeps its plus and fails, where stripping it would let it pass as -7. The size test
    // comes first so that the second character exists.
    if (trimmed.size() > 1 && trimmed.front() == '+' && trimmed[1] != '-') {
        trimmed.remove_prefix(1);
    }
    Integer value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) {
        return std::nullopt;
    }
    return value;
}

// [SECTION] Values that hold U+0000

constexpr unsigned int ReadOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// The first text child, the one pugi::xml_node::child_value reads.
pugi::xml_node FirstText(pugi::xml_node element) {
    for (const pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            return child;
        }
    }
    return {};
}

// Text as written (line ends already made line feeds, references left as they are) decoded as
// pugixml decodes it, but with a reference to U+0000 kept as a NUL byte. pugixml reads a
// reference no further than its ';' and never past the next '&', so a piece of the text that
// starts at one '&' and ends before the next decodes alone as it does in place: every piece is
// decoded in one document of its own, and a piece that comes back empty began with a reference
// to U+0000. Nothing when that document cannot be read.
std::optional<std::string> DecodeKeepingNul(std::string_view written) {
    const std::size_t firstReference = written.find('&');
    if (firstReference == std::string_view::npos) {
        return std::string(written);
    }
    std::vector<std::string_view> pieces;
    std::string document = "<t>";
    for (std::size_t at = firstReference; at < written.size();) {
        const std::size_t next = written.find('&', at + 1);
        const std::string_view piece =
            written.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        pieces.push_back(piece);
        document += "<p>";
        document += piece;
        document += "</p>";
        at += piece.size();
    }
    document += "</t>";
    pugi::xml_document decoded;
    if (!decoded.load_buffer(document.data(), document.size(), ReadOptions, pugi::encoding_utf8)) {
        return std::nullopt;
    }
    std::string text(written.substr(0, firstReference));
    std::size_t index = 0;
    for (const pugi::xml_node piece : decoded.document_element().children()) {
        if (index == pieces.size()) {
            return std::nullopt;
        }
        const std::string_view value = piece.child_value();
        if (value.empty()) {
            text += '\0';
            text += pieces[index].substr(pieces[index].find(';') + 1);
        } else {
            text += value;
        }
        ++index;
    }
    if (index != pieces.size()) {
        return std::nullopt;
    }
    return text;
}

// The element's text, whole. pugixml hands a value out as a C string, so a reference to U+0000
// cuts it there without a word ("A&#0;B" would read as "A"). XML 1.0 allows no such reference
// and a value that holds one is not the value it seems, so the value is taken from the same
// element of a second reading that left the references as written (`unescaped`, empty when the
// document has none) and decoded keeping U+0000: the value read is the whole value written.
std::string ElementText(pugi::xml_node element, pugi::xml_node unescaped) {
    const pugi::xml_node text = FirstText(unescaped);
    if (text.type() == pugi::node_pcdata) {
        if (auto decoded = DecodeKeepingNul(text.value())) {
            return std::move(*decoded);
        }
    }
    return element.child_value();
}

// [SECTION] Cipher and Base64

struct CipherContextDeleter {
    // Lets the unique_ptr free the context on every way out of RunCipher, exceptions included.
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The 16-byte MD5 digest of the passphrase, used as a two-key Triple DES key (bytes 0-7 are
// the first and third DES keys, bytes 8-15 the second). Wiped when it goes.
class DerivedKey {
public:
    explicit DerivedKey(const std::string& passphrase) {
        unsigned int length = 0;
        // The length is compared with the array because the cipher reads exactly 16 key bytes from
        // it.
        if (EVP_Digest(passphrase.data(), passphrase.size(), _bytes.data(), &length, EVP_md5(), nullptr) !=
                1 ||
            length != _bytes.size()) {
            // OpenSSL keeps errors in a queue per thread; clearing it stops a later caller from
            // finding this one and taking it for its own.
            ERR_clear_error();
            throw std::runtime_error("MD5 is not available from OpenSSL");
        }
    }
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on an object about to go.
    // With copying deleted, there is no second object left to wipe.
    ~DerivedKey() { OPENSSL_cleanse(_bytes.data(), _bytes.size()); }
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;

    [[nodiscard]] const unsigned char* Data() const { return _bytes.data(); }

private:
    std::array<unsigned char, 16> _bytes{};
};

// Triple DES in ECB mode with PKCS #7 padding, either way. Nothing when the final block does
// not decipher to valid padding or the ciphertext is not a whole number of blocks.
std::optional<std::string> RunCipher(std::string_view input, const std::string& passphrase, bool encrypt) {
    const DerivedKey key(passphrase);
    const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    // ECB mode takes no initialisation vector, hence the last null pointer. Failing here means
    // OpenSSL does not offer the cipher, whatever the input, so it throws instead of returning
    // nothing.
    if (!context || EVP_CipherInit_ex(context.get(), EVP_des_ede_ecb(), nullptr, key.Data(), nullptr,
                                      encrypt ? 1 : 0) != 1) {
        ERR_clear_error();
        throw std::runtime_error("two-key Triple DES is not available from OpenSSL");
    }
    // OpenSSL takes lengths as int; the margin of 16 keeps the output buffer's size within int as
    // well.
    if (input.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - 16) {
        throw std::runtime_error("the saved data is too long to encipher");
    }
    // Padding adds 1 to 8 bytes, so 16 extra is enough: 20 bytes of plain text become 24 in a
    // buffer of 36.
    std::string output(input.size() + 16, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    // The final call must follow the update and write behind its output. Enciphering 20 bytes, the
    // update writes 16 and the final call the padded last 8. Deciphering, the last block is held
    // back until the final call has checked its padding.
    const bool ok =
        EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) == 1 &&
        EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) == 1;
    // A wrong passphrase usually shows here as bad padding, but by chance the padding can look
    // valid; the garbled text then has to fail in Deserialize. An empty ciphertext fails too,
    // having no final block.
    if (!ok) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Cuts the spare room off, so no zero bytes trail the result.
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    return output;
}

std::string Base64Encode(std::string_view bytes) {
    // Every 3 bytes or part of them give 4 characters, and EVP_EncodeBlock adds a terminating
    // zero: 5 bytes need 4 * 2 + 1 = 9.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The returned length leaves out the terminating zero, so this drops it.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Standard Base64 with "=" padding and nothing else. EVP_DecodeBlock alone accepts "=" inside
// the text and surrounding blanks, and counts padding as zero bytes, so the result is trimmed
// by the padding and must encode back to exactly the input.
std::optional<std::string> Base64Decode(std::string_view text) {
    // The upper limit guards the cast to int in the call below.
    if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // "QQ==" decodes to length 3 with padding 2, so one byte remains.
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // The sign is tested first, because a failure code of -1 cast to size_t would be a huge
    // length.
    if (length < 0 || static_cast<std::size_t>(length) < padding) {
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    // This also refuses a second spelling of the same bytes: "QR==" decodes to the same byte as
    // "QQ==" but encodes back to "QQ==".
    if (Base64Encode(bytes) != text) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// [SECTION] Passphrase

std::string XMLHelper::Passphrase() { return PassphraseFrom(std::getenv(PassphraseVariable)); }

// std::getenv gives null for an unset variable, so the null test must come before the first
// character is read. An entry opens only with the passphrase it was stored with: setting, changing
// or removing the variable between runs makes it unreadable.
std::string XMLHelper::PassphraseFrom(const char* variableValue) {
    // An empty value is taken as unset: a stray "GLOWTILE_SAVE_PASSPHRASE=" must not make the
    // player's saved data unreadable.
    return variableValue != nullptr && *variableValue != '\0' ? std::string(variableValue)
                                                              : std::string(DefaultPassphrase);
}

// [SECTION] Serialize and Deserialize

template <>
std::string XMLHelper::Serialize<SavedData>(const SavedData& objectToSerialize) {
    std::string text;
    // Nothing is converted to the encoding named here: the name's bytes are appended as they are,
    // which is why Deserialize fixes the encoding itself.
    text += Declaration;
    text += '\n';
    text += RootStart;
    // The element names must match those in Deserialize, which skips a name it does not know and
    // would leave that member at zero.
    AppendElement(text, "SoundBGMOn", objectToSerialize.SoundBGMOn() ? "true" : "false");
    AppendElement(text, "SoundSFXOn", objectToSerialize.SoundSFXOn() ? "true" : "false");
    AppendElement(text, "BestScore", std::to_string(objectToSerialize.BestScore()));
    AppendElement(text, "UserName", objectToSerialize.UserName());
    AppendElement(text, "Rank", std::to_string(objectToSerialize.Rank()));
    AppendElement(text, "Level", std::to_string(objectToSerialize.Level()));
    // Puts the end tag on a line of its own, since AppendElement writes no line break after an
    // element.
    text += '\n';
    text += RootEnd;
    return text;
}

template <>
DecodeResult<SavedData> XMLHelper::Deserialize<SavedData>(const std::string& stringToDeserialize) {
    using Result = DecodeResult<SavedData>;
    pugi::xml_document document;
    // The text is UTF-8 whatever its declaration says; a name of blanks only is kept.
    const pugi::xml_parse_result parsed = document.load_buffer(
        stringToDeserialize.data(), stringToDeserialize.size(), ReadOptions, pugi::encoding_utf8);
    if (!parsed) {
        return Result::Fail(DecodeFailure::NotXml,
                            std::string("the deciphered text is not an XML document (") +
                                parsed.description() + ")");
    }
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "SavedData") {
        return Result::Fail(DecodeFailure::NotSavedData,
                            std::string("the document holds <") + root.name() + ">, not <SavedData>");
    }

    // Only a document with character references can hold one to U+0000; the same document read
    // without decoding them has the same nodes, walked side by side with the decoded ones.
    pugi::xml_document unescapedDocument;
    pugi::xml_node unescaped;
    if (stringToDeserialize.find("&#") != std::string::npos &&
        unescapedDocument.load_buffer(stringToDeserialize.data(), stringToDeserialize.size(),
                                      ReadOptions & ~pugi::parse_escapes, pugi::encoding_utf8)) {
        unescaped = unescapedDocument.document_element().first_child();
    }

    SavedData record;
    for (pugi::xml_node element = root.first_child(); element;
         element = element.next_sibling(), unescaped = unescaped.next_sibling()) {
        if (element.type() != pugi::node_element) {
            continue;
        }
        const std::string_view name = element.name();
        const std::string text = ElementText(element, unescaped);
        bool read = true;
        if (name == "SoundBGMOn" || name == "SoundSFXOn") {
            const auto value = ParseBool(text);
            read = value.has_value();
            if (read) {
                name == "SoundBGMOn" ? record.SetSoundBGMOn(*value) : record.SetSoundSFXOn(*value);
            }
        } else if (name == "BestScore") {
            const auto value = ParseInteger<int64_t>(text);
            read = value.has_value();
            if (read) {
                record.SetBestScore(*value);
            }
        } else if (name == "Rank" || name == "Level") {
            const auto value = ParseInteger<int32_t>(text);
            read = value.has_value();
            if (read) {
                name == "Rank" ? record.SetRank(*value) : record.SetLevel(*value);
            }
        } else if (name == "UserName") {
            record.SetUserName(text);
        }
        if (!read) {
            return Result::Fail(DecodeFailure::BadValue,
                                "the element <" + std::string(name) + "> does not hold a value of its type");
        }
    }
    return Result::Ok(record);
}

// [SECTION] Encrypt and Decrypt

std::string XMLHelper::Encrypt(const std::string& inputString) { return Encrypt(inputString, Passphrase()); }

// ECB uses no random start value, so the same text and passphrase always give the same entry.
std::string XMLHelper::Encrypt(const std::string& inputString, const std::string& passphrase) {
    const auto ciphertext = RunCipher(inputString, passphrase, true);
    // Padding fits any input length, so nothing returned here means OpenSSL itself failed, not
    // that the text was unsuitable.
    if (!ciphertext) {
        throw std::runtime_error("the saved data could not be enciphered");
    }
    return Base64Encode(*ciphertext);
}

DecodeResult<std::string> XMLHelper::Decrypt(const std::string& inputString) {
    return Decrypt(inputString, Passphrase());
}

// Undoes Encrypt in reverse order, Base64 first and then the cipher, and gives each step its own
// failure so the reason tells how far reading got. Success means only that the padding was valid;
// whether the text is saved data is for Deserialize to decide.
DecodeResult<std::string> XMLHelper::Decrypt(const std::string& inputString, const std::string& passphrase) {
    using Result = DecodeResult<std::string>;
    const auto ciphertext = Base64Decode(inputString);
    if (!ciphertext) {
        return Result::Fail(DecodeFailure::NotBase64, "the entry is not Base64 text");
    }
    auto plain = RunCipher(*ciphertext, passphrase, false);
    if (!plain) {
        return Result::Fail(DecodeFailure::CannotDecipher,
                            "the entry does not decipher (another passphrase, or damaged data)");
    }
    return Result::Ok(std::move(*plain));
}
