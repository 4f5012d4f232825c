// The shared random helpers: one seed draw per shuffle, unbiased orders, picks with the upper bound excluded.
#include "board/types/RandomHelpers.h"

#include "random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>

using engine::Random;
using engine::ScriptedSource;

namespace {

// Shuffles 0 to count - 1 with a known seed. The scope puts the scripted source behind
// Random::Deal() until it is destroyed at the end of the call, and a single scripted value is
// enough because a shuffle takes a single draw.
std::vector<int> ShuffledWithSeed(int32_t seed, size_t count) {
    std::vector<int> list(count);
    std::iota(list.begin(), list.end(), 0);
    ScriptedSource source({seed});
    Random::ScopedSource scope(Random::Deal(), source);
    Shuffle(Random::Deal(), list);
    return list;
}

} // namespace

TEST(RandomHelpers, ShuffleDrawsOneSeedFromItsStreamWhateverTheLength) {
    // Lists of 0 and 1 elements have nothing to swap, yet they must draw as well; otherwise the
    // length of a list would shift all later draws of the same stream.
    for (const size_t count : {0u, 1u, 2u, 9u}) {
        std::vector<int> list(count);
        std::iota(list.begin(), list.end(), 0);
        // -10000 is the lowest seed in the range, so this also shows that the lower bound is
        // included.
        ScriptedSource source({-10000});
        Random::ScopedSource scope(Random::Deal(), source);
        std::vector<int>& returned = ShuffleAndReturn(Random::Deal(), list);
        EXPECT_EQ(&returned, &list);
        // A recorded draw reads lower bound, upper bound, value returned.
        const std::vector<ScriptedSource::IntDraw> expected{{-10000, 10000, -10000}};
        EXPECT_EQ(source.IntDraws(), expected) << "count " << count;
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> original(count);
        std::iota(original.begin(), original.end(), 0);
        EXPECT_EQ(sorted, original) << "a shuffle is a permutation";
    }
}

TEST(RandomHelpers, ShuffleOrderIsFixedByTheSeedAndVariesWithIt) {
    EXPECT_EQ(ShuffledWithSeed(1234, 10), ShuffledWithSeed(1234, 10));
    std::set<std::vector<int>> orders;
    for (int32_t seed = 0; seed < 50; ++seed) {
        orders.insert(ShuffledWithSeed(seed, 10));
    }
    // Ten elements have 3628800 orders, so 50 seeds should hardly ever collide; the bound
    // tolerates one repeated order.
    EXPECT_GE(orders.size(), 49u);
}

TEST(RandomHelpers, EverySeedTogetherGiveEveryOrderEquallyOften) {
    // All 20000 seeds: each of the six orders of three elements should come up about 3333
    // times. A swap partner drawn from the whole list, or one that excludes i, skews this.
    std::map<std::vector<int>, int> counts;
    // The upper bound of the seed draw is excluded, so the seeds run from -10000 to 9999.
    for (int32_t seed = -10000; seed < 10000; ++seed) {
        ++counts[ShuffledWithSeed(seed, 3)];
    }
    // Three elements have 3! = 6 orders. A shuffle whose swap partner could never be i itself
    // would reach just two of them and stop here.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // Five percent of 3333.3 allows about 3167 to 3500. Partners drawn from the whole list
        // would give 27 equal paths, thus 4/27 or 5/27 of the seeds per order, about 2963 or 3704,
        // both outside.
        EXPECT_NEAR(count, 20000.0 / 6.0, 20000.0 / 6.0 * 0.05) << order[0] << order[1] << order[2];
    }
}

TEST(RandomHelpers, PicksUseTheCountAsExcludedUpperBound) {
    const std::vector<int> list{10, 20, 30};
    // The scripted values serve as indices: 2 picks 30, the last element, and 0 picks 10, the
    // first.
    ScriptedSource source({2, 0});
    Random::ScopedSource scope(Random::Deal(), source);
    EXPECT_EQ(GetRandomFromList(Random::Deal(), list), 30);
    EXPECT_EQ(GetRandomFromArray(Random::Deal(), std::span<const int>(list)), 10);
    const std::vector<ScriptedSource::IntDraw> expected{{0, 3, 2}, {0, 3, 0}};
    EXPECT_EQ(source.IntDraws(), expected);
}

TEST(RandomHelpers, PicksFromNothingGiveTheDefaultValueWithoutADraw) {
    // The script is empty, and the draw log must stay empty too: a pick from nothing may not
    // advance the stream.
    ScriptedSource source;
    Random::ScopedSource scope(Random::Deal(), source);
    EXPECT_EQ(GetRandomFromList(Random::Deal(), std::vector<int>{}), 0);
    EXPECT_EQ(GetRandomFromArray(Random::Deal(), std::span<const std::string>()), std::string());
    EXPECT_TRUE(source.IntDraws().empty());
}
