// One stream: its draws and their bounds, reseeding, the saved state, and the scoped override.
#include "random/RandomStream.h"

#include "engine/base/Vector.h"
#include "random/RandomMappings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using engine::RandomStream;

namespace {

// Each element joins an integer draw and a float draw, so one comparison of two vectors covers
// both mappings. C++ leaves open which operand of the sum is drawn first, so results are compared
// only with other results of this helper, not with written constants.
std::vector<float> Draws(RandomStream& stream, int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<float>(stream.Range(0, 1000)) + stream.Value());
    }
    return values;
}

} // namespace

// Stream and bare generator start from one seed and move in lockstep, one call each per line. A
// stream that took one output more or fewer than the mapping would put every later round out of
// step, not just its own line.
TEST(RandomStream, DrawsAreOurMappingsOfItsGenerator) {
    RandomStream stream(20240611);
    engine::Xoshiro256 generator(20240611);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(stream.Range(-10000, 10000), engine::UniformInt(generator, -10000, 10000));
        ASSERT_EQ(stream.Value(), engine::UnitFloat(generator));
        ASSERT_EQ(stream.Range(0.8f, 1.3f), engine::UniformFloat(generator, 0.8f, 1.3f));
    }
}

TEST(RandomStream, IntegerRangeExcludesUpperBoundAndReachesEveryValue) {
    RandomStream stream(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = stream.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // The set is compared whole, so a value that never came up fails as surely as one outside the
    // range.
    EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1, 2}));
    // An empty range (4, 4) and a reversed one (5, 4) both give the lower bound back instead of
    // failing.
    EXPECT_EQ(stream.Range(4, 4), 4);
    EXPECT_EQ(stream.Range(5, 4), 5);
}

TEST(RandomStream, FloatsStayInRangeAndTheSpherePointsFillTheSphere) {
    RandomStream stream(3);
    int nearTheSurface = 0;
    int nearTheCentre = 0;
    std::set<bool> signs;
    for (int i = 0; i < 1000; ++i) {
        const float value = stream.Range(2.0f, 5.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LT(value, 5.0f);
        const float unit = stream.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        const engine::Vector3 point = stream.InsideUnitSphere();
        // The squared length saves the root, so the limits below are squares too: 0.81 is radius
        // 0.9 and 0.01 is radius 0.1.
        const float squared = point.x * point.x + point.y * point.y + point.z * point.z;
        ASSERT_LE(squared, 1.0f);
        nearTheSurface += squared > 0.81f ? 1 : 0;
        nearTheCentre += squared < 0.01f ? 1 : 0;
        signs.insert(point.x < 0.0f);
    }
    // The outer shell from radius 0.9 holds 27 % of the volume, the ball of radius 0.1 0.1 %.
    EXPECT_NEAR(nearTheSurface, 271, 60);
    // About 1 of 1000 points is expected here. A radius drawn evenly from 0 to 1 would crowd the
    // centre: about 100 points in this ball and only 100 in the outer shell.
    EXPECT_LT(nearTheCentre, 10);
    EXPECT_EQ(signs.size(), 2u);
}

TEST(RandomStream, TheSameSeedGivesTheSameDrawsAndReseedingStartsAgain) {
    RandomStream first(42);
    RandomStream second(42);
    RandomStream other(43);
    const std::vector<float> drawn = Draws(first, 50);
    EXPECT_EQ(Draws(second, 50), drawn);
    EXPECT_NE(Draws(other, 50), drawn);
    // By now the stream is 50 rounds into its sequence, so equal draws afterwards show that
    // reseeding drops the old position entirely.
    first.Reseed(42);
    EXPECT_EQ(Draws(first, 50), drawn);
}

TEST(RandomStream, ASavedStateRestoresTheDrawsThatFollowedIt) {
    RandomStream stream(5);
    (void)Draws(stream, 17);
    // Saved after 17 rounds, so a restore that merely went back to the seed's start would give
    // other draws than those that follow here.
    const std::string saved = stream.SaveState();
    EXPECT_TRUE(saved.starts_with("xoshiro256ss/1 ")) << saved;
    const std::vector<float> following = Draws(stream, 30);
    ASSERT_TRUE(stream.RestoreState(saved));
    EXPECT_EQ(stream.SaveState(), saved);
    EXPECT_EQ(Draws(stream, 30), following);

    // Into another stream too: the state is the whole of it.
    RandomStream elsewhere(99);
    ASSERT_TRUE(elsewhere.RestoreState(saved));
    EXPECT_EQ(Draws(elsewhere, 30), following);
}

TEST(RandomStream, AMalformedStateChangesNothing) {
    RandomStream stream(5);
    // The twin sees no restore at all; equal draws at the end show that no refused text moved the
    // stream.
    RandomStream twin(5);
    const std::vector<std::string> malformed{"", "xoshiro256ss/1", "mt19937 5489",
                                             stream.SaveState() + " 0000000000000001"};
    for (const std::string& text : malformed) {
        EXPECT_FALSE(stream.RestoreState(text)) << text;
    }
    EXPECT_EQ(Draws(stream, 20), Draws(twin, 20));
}

TEST(RandomStream, ScopedSourcesNestAndRecordDrawsAndTheOwnGeneratorWaits) {
    RandomStream stream(1);
    RandomStream twin(1);
    engine::ScriptedSource scripted({3, 9});
    engine::LowestValueSource lowest;
    {
        RandomStream::ScopedSource outer(stream, scripted);
        EXPECT_EQ(stream.Range(0, 5), 3);
        {
            // The inner source hides the outer one until its scope ends. Its three draws take
            // nothing from the script, which goes on with 9 afterwards.
            RandomStream::ScopedSource inner(stream, lowest);
            EXPECT_EQ(stream.Range(10, 20), 10);
            EXPECT_EQ(stream.Range(1.5f, 2.0f), 1.5f);
            EXPECT_EQ(stream.Value(), 0.0f);
        }
        EXPECT_EQ(stream.Range(-10, 10), 9);
        // Script exhausted: the lowest value, still recorded.
        EXPECT_EQ(stream.Range(2, 4), 2);
        // An empty range draws nothing.
        EXPECT_EQ(stream.Range(6, 6), 6);
    }
    using Draw = engine::ScriptedSource::IntDraw;
    // Each entry is the lower bound, the upper bound and the value given. The inner scope's draws
    // and the empty range (6, 6) are absent.
    EXPECT_EQ(scripted.IntDraws(), (std::vector<Draw>{{0, 5, 3}, {-10, 10, 9}, {2, 4, 2}}));
    // Back on its own generator, which drew nothing meanwhile.
    EXPECT_EQ(Draws(stream, 20), Draws(twin, 20));
}
