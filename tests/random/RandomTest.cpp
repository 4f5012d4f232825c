// The global generator: bounds, reproducible seeding, and the scoped scripted override.
#include "random/Random.h"
#include "engine/base/Vector.h"

#include <gtest/gtest.h>

#include <set>

using engine::Random;

TEST(Random, IntegerRangeExcludesUpperBoundAndReachesEveryValue) {
    Random::InitState(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(Random, SameSeedGivesSameSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::Value());
        }
        return values;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, FloatsStayInRangeAndSphereIsInside) {
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        const float value = Random::Range(2.0f, 5.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 5.0f);
        const engine::Vector3 point = Random::InsideUnitSphere();
        ASSERT_LE(point.x * point.x + point.y * point.y + point.z * point.z, 1.0f);
    }
}

TEST(Random, ScopedSourcesNestAndRecordDraws) {
    engine::ScriptedSource scripted({3, 9});
    engine::LowestValueSource lowest;
    {
        Random::ScopedSource outer(scripted);
        EXPECT_EQ(Random::Range(0, 5), 3);
        {
            Random::ScopedSource inner(lowest);
            EXPECT_EQ(Random::Range(10, 20), 10);
            EXPECT_EQ(Random::Range(1.5f, 2.0f), 1.5f);
        }
        EXPECT_EQ(Random::Range(-10, 10), 9);
        // Script exhausted: the lowest value, still recorded.
        EXPECT_EQ(Random::Range(2, 4), 2);
        // An empty range draws nothing.
        EXPECT_EQ(Random::Range(6, 6), 6);
    }
    using Draw = engine::ScriptedSource::IntDraw;
    EXPECT_EQ(scripted.IntDraws(), (std::vector<Draw>{{0, 5, 3}, {-10, 10, 9}, {2, 4, 2}}));
    // Back on the default source: values are no longer scripted.
    Random::InitState(1);
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) {
        seen.insert(Random::Range(0, 100));
    }
    EXPECT_GT(seen.size(), 10u);
}
