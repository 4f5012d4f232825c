// The generator: splitmix64's and xoshiro256**'s outputs fixed from a seed (computed by an
// independent implementation of the published algorithms), and the state text in and out.
#include "random/Xoshiro256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Xoshiro256;

// SplitMix64 takes its state by reference and advances it, so three calls on one variable give
// three successive outputs.
TEST(Xoshiro256, SplitMix64FromZeroGivesItsPublishedFirstOutputs) {
    uint64_t state = 0;
    EXPECT_EQ(engine::SplitMix64(state), 0xe220a8397b1dcdafu);
    EXPECT_EQ(engine::SplitMix64(state), 0x6e789e6aa1b965f4u);
    EXPECT_EQ(engine::SplitMix64(state), 0x06c45d188009454fu);
}

TEST(Xoshiro256, ASeedGivesTheSameWordsAndOutputsEverywhere) {
    Xoshiro256 generator(0);
    // The four words are splitmix64's first four outputs from the seed.
    EXPECT_EQ(generator.GetState(), (Xoshiro256::State{0xe220a8397b1dcdafu, 0x6e789e6aa1b965f4u,
                                                       0x06c45d188009454fu, 0xf88bb8a8724c81ecu}));
    // A braced list is evaluated from left to right, so these four calls fill the vector in the
    // order drawn. As arguments in ordinary parentheses their order would be left open.
    const std::vector<uint64_t> outputs{generator.Next(), generator.Next(), generator.Next(),
                                        generator.Next()};
    EXPECT_EQ(outputs, (std::vector<uint64_t>{0x99ec5f36cb75f2b4u, 0xbf6e1f784956452au, 0x1a5f849d4933e6e0u,
                                              0x6aa594f1262d2d2cu}));
    EXPECT_NE(Xoshiro256(1).GetState(), Xoshiro256(0).GetState());
}

TEST(Xoshiro256, TheStateTextReadsBackAsTheSameGenerator) {
    const Xoshiro256 fresh(1);
    // The layout is fixed here: the prefix, then the four state words, each as 16 lower-case hex
    // digits after a single space.
    EXPECT_EQ(fresh.ToText(),
              "xoshiro256ss/1 910a2dec89025cc1 beeb8da1658eec67 f893a2eefb32555e 71c18690ee42c90b");
    Xoshiro256 played(1);
    // Ten steps take the generator away from a state that seeding alone produces, so the text has
    // to carry the position too.
    for (int i = 0; i < 10; ++i) {
        (void)played.Next();
    }
    std::optional<Xoshiro256> restored = Xoshiro256::FromText(played.ToText());
    ASSERT_TRUE(restored.has_value());
    // Compared before either one draws again: the state must match at once, and the outputs must
    // then agree as both advance.
    EXPECT_EQ(*restored, played);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(restored->Next(), played.Next());
    }
}

TEST(Xoshiro256, AMalformedStateTextIsRefused) {
    const std::string good = Xoshiro256(1).ToText();
    // The unspoilt text has to be readable first; otherwise the refusals below would prove nothing
    // about the change made in each case.
    ASSERT_TRUE(Xoshiro256::FromText(good).has_value());
    // The cut starts at the first space and keeps it. A bare prefix plus these words is therefore
    // well spaced, while a prefix ending in a space gives the two-space case.
    const std::string words = good.substr(good.find(' '));
    const char* const zero = "0000000000000000";
    // The sign and non-hex cases keep their word at 16 characters, so a length check alone would
    // let them through; the digits themselves must be checked.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"empty", ""},
        {"the prefix alone", "xoshiro256ss/1"},
        {"another version", "xoshiro256ss/2" + words},
        {"another generator", "mt19937/1" + words},
        {"a word missing", good.substr(0, good.rfind(' '))},
        {"a fifth word", good + " 0000000000000001"},
        {"a trailing space", good + " "},
        {"a trailing line break", good + "\n"},
        {"a leading space", " " + good},
        {"two spaces", "xoshiro256ss/1 " + words},
        {"upper-case digits",
         "xoshiro256ss/1 910A2DEC89025CC1 beeb8da1658eec67 f893a2eefb32555e 71c18690ee42c90b"},
        {"a short word", "xoshiro256ss/1 910a2dec89025cc beeb8da1658eec67 f893a2eefb32555e 71c18690ee42c90b"},
        {"a long word",
         "xoshiro256ss/1 910a2dec89025cc10 beeb8da1658eec67 f893a2eefb32555e 71c18690ee42c90b"},
        {"a sign", "xoshiro256ss/1 -10a2dec89025cc1 beeb8da1658eec67 f893a2eefb32555e 71c18690ee42c90b"},
        {"not hex", "xoshiro256ss/1 910a2dec89025cg1 beeb8da1658eec67 f893a2eefb32555e 71c18690ee42c90b"},
        {"the all-zero state, which the generator never leaves",
         std::string("xoshiro256ss/1 ") + zero + " " + zero + " " + zero + " " + zero},
    };
    // The text is quoted in the failure message so that a trailing space or line break can be
    // seen.
    for (const auto& [name, text] : cases) {
        EXPECT_FALSE(Xoshiro256::FromText(text).has_value()) << name << ": \"" << text << "\"";
    }
}
