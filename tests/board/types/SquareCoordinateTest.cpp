// Coordinates: row-first construction, value equality, the y + x hash, arithmetic off the grid.
#include "board/types/SquareCoordinate.h"

#include <gtest/gtest.h>

#include <optional>
#include <unordered_set>

// The two squares swap their components, so mixing up the constructor's order or comparing sums
// alone would fail here.
TEST(SquareCoordinate, RowComesFirstAndEqualityIsByBothComponents) {
    const SquareCoordinate above(1, 0);
    const SquareCoordinate right(0, 1);
    EXPECT_EQ(above.y, 1);
    EXPECT_EQ(above.x, 0);
    EXPECT_EQ(right.y, 0);
    EXPECT_EQ(right.x, 1);
    // Same hash, different squares.
    EXPECT_EQ(above.GetHashCode(), 1);
    EXPECT_EQ(right.GetHashCode(), 1);
    EXPECT_NE(above, right);
    EXPECT_EQ(above, SquareCoordinate(1, 0));
    EXPECT_EQ(SquareCoordinate::Default, SquareCoordinate(0, 0));
    // An absent coordinate equals no coordinate, not even (0, 0).
    EXPECT_NE(std::optional<SquareCoordinate>{}, SquareCoordinate::Default);
}

TEST(SquareCoordinate, HashWrapsAndSetsStillTellCollidingSquaresApart) {
    // INT32_MAX + 1 has to wrap to INT32_MIN. Signed overflow is undefined in C++, so the sum
    // needs arithmetic with defined wrap-around.
    EXPECT_EQ(SquareCoordinate(INT32_MAX, 1).GetHashCode(), INT32_MIN);
    // (1, 0) and (0, 1) share hash 1 and must both stay; the repeated (1, 0) is dropped, which
    // leaves two.
    const std::unordered_set<SquareCoordinate> squares{{1, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(squares.size(), 2u);
    EXPECT_TRUE(squares.contains(SquareCoordinate(0, 1)));
}

TEST(SquareCoordinate, ArithmeticMakesNewValuesAndMayLeaveTheGrid) {
    struct Case {
        SquareCoordinate a, b, sum, difference;
    };
    // Results are not clamped: the first case goes down to row -1 and the last up to (15, 10),
    // beyond the 14 by 8 grid. Callers have to check the bounds themselves.
    const Case cases[] = {
        {{0, 0}, {1, 0}, {1, 0}, {-1, 0}},
        {{5, 3}, {0, 1}, {5, 4}, {5, 2}},
        {{13, 7}, {2, 3}, {15, 10}, {11, 4}},
    };
    for (const Case& c : cases) {
        const SquareCoordinate a = c.a;
        EXPECT_EQ(c.a + c.b, c.sum);
        EXPECT_EQ(c.a - c.b, c.difference);
        EXPECT_EQ(a, c.a) << "operands never change";
    }
}
