// The stored text of the saved data: its exact XML, its cipher, and what reading accepts and refuses.
#include "persistence/XMLHelper.h"

#include "support/SavedDataTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The text is compared whole, so a change in element order, indentation or line breaks fails here
// even if the result would still parse.
TEST(XMLHelper, WritesTheDefaultRecordByteForByte) {
    EXPECT_EQ(XMLHelper::Serialize(SavedData::Default()), DefaultRecordXml);
}

TEST(XMLHelper, WritesEscapesExtremesAndAnEmptyName) {
    // The minimum of a signed type has no positive counterpart of the same type, so a writer that
    // negates before printing digits would overflow on these values.
    const SavedData extremes =
        MakeRecord(false, true, std::numeric_limits<int64_t>::min(), "Tom & Jerry <3 >",
                   std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(XMLHelper::Serialize(extremes), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                                              "<SavedData xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                                              "  <SoundBGMOn>false</SoundBGMOn>\n"
                                              "  <SoundSFXOn>true</SoundSFXOn>\n"
                                              "  <BestScore>-9223372036854775808</BestScore>\n"
                                              "  <UserName>Tom &amp; Jerry &lt;3 &gt;</UserName>\n"
                                              "  <Rank>-2147483648</Rank>\n"
                                              "  <Level>2147483647</Level>\n"
                                              "</SavedData>");
    const std::string zeros = XMLHelper::Serialize(SavedData());
    // The line breaks in the search text pin the empty name to one self-closing element on a line
    // of its own, indented by two spaces.
    EXPECT_NE(zeros.find("\n  <UserName />\n"), std::string::npos) << zeros;
}

TEST(XMLHelper, TheDefaultEntryMatchesTheOpensslTool) {
    // Both directions are checked against a fixed entry, because a round trip alone would still
    // pass if Encrypt and Decrypt changed in the same way. It also means that equal text and
    // passphrase must give an equal entry each time.
    EXPECT_EQ(XMLHelper::Encrypt(DefaultRecordXml, "TidepoolLantern"), DefaultRecordEntry);
    const auto plain = XMLHelper::Decrypt(DefaultRecordEntry, "TidepoolLantern");
    ASSERT_TRUE(plain) << plain.reason;
    EXPECT_EQ(*plain.value, DefaultRecordXml);
}

TEST(XMLHelper, NamesRoundTripThroughTheStoredForm) {
    const std::string names[] = {
        "Tom & Jerry", "<b>bold</b>", "a]]>b", "&amp; stays text", "", "   ", " padded ", "名前 ✓ Ünïcødé",
        "line\nbreak", "\"quoted\" 'too'",
        // A reader turns raw carriage returns into line feeds, so they must be written escaped.
        "carriage\rreturn", "\r\nwindows\r\n", "\r", "tab\there",
        // A NUL byte is written as a reference, which reads back as the byte.
        std::string("nul\0inside", 10), std::string("\0", 1)};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const SavedData record = MakeRecord(true, false, 1234567890123, name, 42, 7);
        // The name passes through all four steps: written as XML, enciphered, deciphered and
        // parsed. The record comparison then also catches a name that damages the elements around
        // it.
        const auto plain =
            XMLHelper::Decrypt(XMLHelper::Encrypt(XMLHelper::Serialize(record), "pass"), "pass");
        ASSERT_TRUE(plain) << plain.reason;
        const auto read = XMLHelper::Deserialize<SavedData>(*plain.value);
        ASSERT_TRUE(read) << read.reason;
        EXPECT_EQ(*read.value, record);
    }
}

// PKCS #7 always adds 1 to 8 bytes, so a whole block is added to a multiple of 8.
TEST(XMLHelper, CiphertextIsWholeBlocksWithOneToEightPaddingBytes) {
    // The lengths sit on and beside multiples of 8, where the amount of padding jumps from 1 byte
    // to 8.
    for (const std::size_t length : {0U, 1U, 7U, 8U, 9U, 15U, 16U, 318U, 320U}) {
        SCOPED_TRACE(length);
        const std::string plain(length, 'p');
        const std::string entry = XMLHelper::Encrypt(plain, "pass");
        // The integer division drops the remainder before one block is added. Length 7 gives (0 +
        // 1) * 8 = 8 bytes, while length 8 gives (1 + 1) * 8 = 16.
        const std::size_t cipherLength = (length / 8 + 1) * 8;
        // Base64 writes 4 characters for every 3 bytes begun. For 16 cipher bytes that is 4 * (18
        // / 3) = 24 characters, and for 8 bytes it is 4 * (10 / 3) = 12, with the division
        // rounding down.
        EXPECT_EQ(entry.size(), 4 * ((cipherLength + 2) / 3));
        const auto back = XMLHelper::Decrypt(entry, "pass");
        ASSERT_TRUE(back) << back.reason;
        EXPECT_EQ(*back.value, plain);
    }
}

TEST(XMLHelper, ThePassphraseSettingComesFromTheEnvironmentElseTheDefault) {
    // A null pointer is what getenv gives for an unset variable. A variable that is set but empty
    // counts as unset too, so it can't lead to an empty passphrase.
    EXPECT_EQ(XMLHelper::PassphraseFrom(nullptr), "TidepoolLantern");
    EXPECT_EQ(XMLHelper::PassphraseFrom(""), "TidepoolLantern");
    EXPECT_EQ(XMLHelper::PassphraseFrom("Other Lantern"), "Other Lantern");

    const ScopedEnvironment set(XMLHelper::PassphraseVariable, "Other Lantern");
    // The calls without a passphrase argument must take it from the environment, so they are
    // compared with a call that names it outright.
    EXPECT_EQ(XMLHelper::Encrypt(DefaultRecordXml), XMLHelper::Encrypt(DefaultRecordXml, "Other Lantern"));
    EXPECT_NE(XMLHelper::Encrypt(DefaultRecordXml), DefaultRecordEntry);
    EXPECT_FALSE(XMLHelper::Decrypt(DefaultRecordEntry));
    {
        const ScopedEnvironment unset(XMLHelper::PassphraseVariable, nullptr);
        // The default entry has to come back as soon as the override is gone. A passphrase read
        // once and kept for later calls would fail here.
        EXPECT_EQ(XMLHelper::Encrypt(DefaultRecordXml), DefaultRecordEntry);
    }
}

// Wraps the child elements in the declaration and root element that the writer uses, but without
// its line breaks and indentation. The declaration says utf-16 although the string holds single
// bytes, so the reader must accept the text without acting on that claim.
std::string Document(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SavedData "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
           children + "</SavedData>";
}

TEST(XMLHelper, ReadsDocumentsInAnyOrderSkippingUnknownAndZeroingMissingElements) {
    struct ReadableCase {
        const char* name;
        std::string xml;
        SavedData expected;
    };
    // Only direct children of the root count: the Level of 99 nested in Extra must not replace the
    // 4 beside it. A missing element gives the constructor's zero, so an absent Rank reads as 0
    // and not as the default -1.
    const ReadableCase cases[] = {
        {"elements reversed",
         Document("<Level>3</Level><Rank>9</Rank><UserName>Ada</UserName><BestScore>77</BestScore>"
                  "<SoundSFXOn>false</SoundSFXOn><SoundBGMOn>true</SoundBGMOn>"),
         MakeRecord(true, false, 77, "Ada", 9, 3)},
        {"unknown elements, nested ones too, are skipped",
         Document(
             "<Coins>5</Coins><Level>4</Level><Extra><Level>99</Level></Extra><!-- note --><Rank>2</Rank>"),
         MakeRecord(false, false, 0, "", 2, 4)},
        {"missing elements read as zero, not as the defaults", Document("<UserName>Bo</UserName>"),
         MakeRecord(false, false, 0, "Bo", 0, 0)},
        {"an empty record", "<SavedData/>", SavedData()},
        {"blanks around values and 1/0 switches",
         Document("<SoundBGMOn> 1 </SoundBGMOn><SoundSFXOn>0</SoundSFXOn><BestScore>\n  -12\n</BestScore>"
                  "<Level>+5</Level>"),
         MakeRecord(true, false, -12, "", 0, 5)},
        {"no declaration and an empty name", "<SavedData><UserName /><Rank>-1</Rank></SavedData>",
         MakeRecord(false, false, 0, "", -1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = XMLHelper::Deserialize<SavedData>(c.xml);
        // The assertion guards the dereference below. It ends the whole test, so later cases don't
        // run after a failed read.
        ASSERT_TRUE(read) << read.reason;
        EXPECT_EQ(*read.value, c.expected);
    }
}

// pugixml hands values out as C strings, where a reference to U+0000 would end the name
// without a word ("A&#0;B" read as "A"). XML 1.0 allows no such reference; the name is read
// whole, with the NUL byte, never cut short.
TEST(XMLHelper, AReferenceToU0000IsReadWholeNeverCut) {
    struct NulCase {
        const char* name;
        std::string written;
        std::string read;
    };
    using namespace std::string_literals;
    // The s suffix keeps the full length, so "A\0B"s has 3 characters where a plain C string would
    // end after the A. The number 4294967296 is 2 to the power of 32 and wraps to 0 in 32 bits, so
    // it must be treated like a zero. CDATA holds no references, which is why the same characters
    // stay text there.
    const NulCase cases[] = {
        {"decimal", "A&#0;B", "A\0B"s},
        {"hexadecimal", "A&#x0;B", "A\0B"s},
        {"leading zeros", "A&#000;B&#x00;", "A\0B\0"s},
        {"a number that is zero in 32 bits", "A&#4294967296;B", "A\0B"s},
        {"at both ends", "&#0;A&#0;", "\0A\0"s},
        {"beside other references", "&lt;&#0;&amp;&#65;&#x263A;&#xD;", "<\0&A\u263A\r"s},
        {"an unknown entity and a lone ampersand stay text", "&foo;&#0;& x", "&foo;\0& x"s},
        {"no number at all stays text", "&#;&#x;&#0", "&#;&#x;&#0"s},
        {"a raw line break beside it", "A\r\n&#0;", "A\n\0"s},
        {"inside CDATA it is text", "<![CDATA[A&#0;B]]>", "A&#0;B"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A comment and references elsewhere too, so that every element is still found.
        const auto read = XMLHelper::Deserialize<SavedData>(Document(
            "<Level>2</Level><!-- note --><UserName>" + c.written + "</UserName><Rank>&#51;</Rank>"));
        ASSERT_TRUE(read) << read.reason;
        EXPECT_EQ(read.value->UserName(), c.read);
        // Level stands before the name and Rank after it, so these two checks show that handling
        // the NUL hasn't shifted or lost the neighbouring elements.
        EXPECT_EQ(read.value->Level(), 2);
        // The reference &#51; is the digit 3, so ordinary references inside a number must still be
        // resolved.
        EXPECT_EQ(read.value->Rank(), 3);
    }
    // In a number it is no digit: the value is not the number it seems.
    const auto level = XMLHelper::Deserialize<SavedData>(Document("<Level>5&#0;9</Level>"));
    // Dropping the NUL would give 59 and stopping at it would give 5. Both look like valid levels,
    // so the value has to be refused.
    EXPECT_EQ(level.failure, DecodeFailure::BadValue) << level.reason;
}

TEST(XMLHelper, RefusesTextThatIsNotASavedDataDocument) {
    struct UnreadableCase {
        const char* name;
        std::string xml;
        DecodeFailure failure;
    };
    // The failure kinds separate text that doesn't parse, a well-formed document with another
    // root, and a right root with an unusable value. The numbers are one past the largest their
    // types hold, so they must be refused rather than wrapped or clamped. An empty Level is an
    // error, unlike a missing one, which reads as 0.
    const UnreadableCase cases[] = {
        {"another root element", "<?xml version=\"1.0\"?>\n<Settings><Level>3</Level></Settings>",
         DecodeFailure::NotSavedData},
        {"the record one level down", "<Wrapper><SavedData/></Wrapper>", DecodeFailure::NotSavedData},
        {"plain text", "hello there", DecodeFailure::NotXml},
        {"empty text", "", DecodeFailure::NotXml},
        {"a document cut short", DefaultRecordXml.substr(0, 200), DecodeFailure::NotXml},
        {"a switch that is not a bool", Document("<SoundBGMOn>yes</SoundBGMOn>"), DecodeFailure::BadValue},
        {"a rank past 32 bits", Document("<Rank>2147483648</Rank>"), DecodeFailure::BadValue},
        {"a best score past 64 bits", Document("<BestScore>9223372036854775808</BestScore>"),
         DecodeFailure::BadValue},
        {"a level with trailing text", Document("<Level>3 levels</Level>"), DecodeFailure::BadValue},
        {"an empty level", Document("<Level />"), DecodeFailure::BadValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = XMLHelper::Deserialize<SavedData>(c.xml);
        EXPECT_FALSE(read.value.has_value());
        EXPECT_EQ(read.failure, c.failure) << read.reason;
        EXPECT_FALSE(read.reason.empty());
    }
}

TEST(XMLHelper, RefusesEntriesThatAreNotBase64OrDoNotDecipher) {
    struct UndecipherableCase {
        const char* name;
        std::string entry;
        const char* passphrase;
        DecodeFailure failure;
    };
    const std::string& good = DefaultRecordEntry;
    // The text "AAAA=AAA" has a valid length of 8, so only the position of the padding can rule it
    // out. Cutting the good entry to 424 characters leaves valid Base64 of 424 / 4 * 3 = 318
    // bytes, which is 39 blocks and 6 bytes over, so it fails at the cipher. The empty entry also
    // decodes, to no bytes at all, but padded ciphertext has at least one block.
    const UndecipherableCase cases[] = {
        {"truncated Base64", good.substr(0, good.size() - 1), "TidepoolLantern", DecodeFailure::NotBase64},
        {"not Base64 at all", "this is not base64!", "TidepoolLantern", DecodeFailure::NotBase64},
        {"padding inside the text", "AAAA=AAA", "TidepoolLantern", DecodeFailure::NotBase64},
        {"a line break inside", good.substr(0, 76) + "\n" + good.substr(76), "TidepoolLantern",
         DecodeFailure::NotBase64},
        {"the other Base64 alphabet", "vU4-nsYm-t8vW_nlJ6WjbA==", "TidepoolLantern",
         DecodeFailure::NotBase64},
        {"wrong passphrase", good, "NotTheLantern", DecodeFailure::CannotDecipher},
        {"bad padding", BadPaddingEntry, "TidepoolLantern", DecodeFailure::CannotDecipher},
        {"ciphertext cut inside a block", good.substr(0, 424), "TidepoolLantern",
         DecodeFailure::CannotDecipher},
        {"empty entry", "", "TidepoolLantern", DecodeFailure::CannotDecipher},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plain = XMLHelper::Decrypt(c.entry, c.passphrase);
        EXPECT_FALSE(plain.value.has_value());
        EXPECT_EQ(plain.failure, c.failure) << plain.reason;
        // The reason must not repeat the passphrase, since such messages tend to be shown or
        // logged. A case added here needs a non-empty passphrase, because searching for an empty
        // string always finds it at position 0.
        EXPECT_EQ(plain.reason.find(c.passphrase), std::string::npos);
    }
}

} // namespace
