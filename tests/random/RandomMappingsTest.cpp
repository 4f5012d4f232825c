// Our own mappings: fixed draws from a fixed seed (so a mapping that differs from ours, as every
// standard library's distributions do, fails), Lemire's rejection on scripted outputs, bounds and
// evenness.
#include "random/RandomMappings.h"
#include "random/Xoshiro256.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <vector>

using engine::Xoshiro256;

namespace {

// Hands out the given outputs in order and counts what was taken.
struct ScriptedOutputs {
    std::deque<uint64_t> outputs;
    size_t taken = 0;
    uint64_t Next() {
        ++taken;
        const uint64_t output = outputs.front();
        outputs.pop_front();
        return output;
    }
};

} // namespace

TEST(RandomMappings, IntegersFromAFixedSeedAreFixed) {
    Xoshiro256 dice(20240611);
    std::vector<int32_t> rolls;
    for (int i = 0; i < 12; ++i) {
        rolls.push_back(engine::UniformInt(dice, 0, 6));
    }
    EXPECT_EQ(rolls, (std::vector<int32_t>{1, 1, 5, 5, 3, 0, 3, 1, 3, 5, 2, 2}));

    Xoshiro256 wide(20240611);
    std::vector<int32_t> draws;
    for (int i = 0; i < 6; ++i) {
        draws.push_back(engine::UniformInt(wide, -10000, 10000));
    }
    EXPECT_EQ(draws, (std::vector<int32_t>{-5575, -4463, 9920, 9349, 2462, -7054}));
}

TEST(RandomMappings, FloatsFromAFixedSeedAreFixed) {
    Xoshiro256 generator(20240611);
    std::vector<float> units;
    for (int i = 0; i < 4; ++i) {
        units.push_back(engine::UnitFloat(generator));
    }
    // Exact: each is its output's top 24 bits over 2^24.
    EXPECT_EQ(units, (std::vector<float>{3712424.0f / 16777216.0f, 4645169.0f / 16777216.0f,
                                         16710771.0f / 16777216.0f, 16231397.0f / 16777216.0f}));
    Xoshiro256 again(20240611);
    EXPECT_EQ(engine::UniformFloat(again, 2.0f, 6.0f), 2.0f + 4.0f * units[0]);
}

TEST(RandomMappings, MultiplyShiftThrowsAwayExactlyTheDrawsThatWouldBiasIt) {
    struct Case {
        const char* name;
        uint32_t span;
        std::vector<uint32_t> topBits; // the outputs' top 32 bits, in order
        uint32_t expected;
        size_t taken;
    };
    const std::vector<Case> cases{
        {"one value: never thrown away", 1, {0u}, 0, 1},
        {"low word 0 is below 2^32 mod 3 = 1: drawn again", 3, {0u, 0xffffffffu}, 2, 2},
        {"low word 3 is kept", 3, {1u}, 0, 1},
        {"3 x 2^30: low word 2^30 is the threshold itself, kept", 3u << 30, {3u}, 2, 1},
        {"3 x 2^30: low word 0 is below the threshold 2^30", 3u << 30, {4u, 5u}, 3, 2},
    };
    for (const Case& c : cases) {
        ScriptedOutputs generator;
        for (const uint32_t top : c.topBits) {
            // The low 32 bits of an output play no part.
            generator.outputs.push_back((uint64_t{top} << 32) | 0x89abcdefu);
        }
        EXPECT_EQ(engine::UniformBelow(generator, c.span), c.expected) << c.name;
        EXPECT_EQ(generator.taken, c.taken) << c.name;
    }
}

TEST(RandomMappings, UnitFloatsTakeTheTopTwentyFourBitsAndNeverReachOne) {
    const std::vector<std::pair<uint64_t, float>> cases{
        {0u, 0.0f},
        {(uint64_t{1} << 40) - 1u, 0.0f}, // the 40 low bits play no part
        {uint64_t{1} << 40, 0x1.0p-24f},
        {uint64_t{1} << 63, 0.5f},
        {std::numeric_limits<uint64_t>::max(), 1.0f - 0x1.0p-24f},
    };
    for (const auto& [output, expected] : cases) {
        ScriptedOutputs generator{{output}};
        EXPECT_EQ(engine::UnitFloat(generator), expected) << std::hex << output;
    }
}

TEST(RandomMappings, IntegersStayInTheirRangeAndComeUpEvenly) {
    Xoshiro256 generator(7);
    std::map<int32_t, int> counts;
    constexpr int Draws = 60000;
    for (int i = 0; i < Draws; ++i) {
        const int32_t value = engine::UniformInt(generator, -3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 3);
        ++counts[value];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) {
        EXPECT_NEAR(count, Draws / 6, Draws / 6 * 0.04) << value;
    }
    // The widest range keeps its bounds and reaches both signs.
    int negative = 0;
    for (int i = 0; i < 1000; ++i) {
        const int32_t value = engine::UniformInt(generator, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
        ASSERT_LT(value, std::numeric_limits<int32_t>::max());
        negative += value < 0 ? 1 : 0;
    }
    EXPECT_NEAR(negative, 500, 80);
}

TEST(RandomMappings, ASpanFarFromAPowerOfTwoStaysEven) {
    // Without the rejection, 3 x 2^30 values from 2^32 outputs would give every third value
    // twice the chance of the others: half the draws would be multiples of 3.
    Xoshiro256 generator(11);
    constexpr int32_t Low = std::numeric_limits<int32_t>::min();
    constexpr auto High = static_cast<int32_t>(int64_t{Low} + (int64_t{3} << 30));
    constexpr int Draws = 30000;
    std::map<int64_t, int> byRemainder;
    for (int i = 0; i < Draws; ++i) {
        const int32_t value = engine::UniformInt(generator, Low, High);
        ++byRemainder[(static_cast<int64_t>(value) - Low) % 3];
    }
    for (const auto& [remainder, count] : byRemainder) {
        EXPECT_NEAR(count, Draws / 3, Draws / 3 * 0.05) << remainder;
    }
}

TEST(RandomMappings, FloatsStayInTheirRangeAndFillItEvenly) {
    Xoshiro256 generator(3);
    constexpr int Draws = 100000;
    std::vector<int> tenths(10, 0);
    for (int i = 0; i < Draws; ++i) {
        const float unit = engine::UnitFloat(generator);
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        ASSERT_EQ(unit * 16777216.0f, std::floor(unit * 16777216.0f)) << "a multiple of 2^-24";
        ++tenths[static_cast<size_t>(unit * 10.0f)];
        const float scaled = engine::UniformFloat(generator, -2.5f, 4.0f);
        ASSERT_GE(scaled, -2.5f);
        ASSERT_LT(scaled, 4.0f);
    }
    for (size_t tenth = 0; tenth < tenths.size(); ++tenth) {
        EXPECT_NEAR(tenths[tenth], Draws / 10, Draws / 10 * 0.05) << tenth;
    }
}
