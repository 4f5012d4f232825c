// Board geometry: square positions in single precision, named rows, derived sound waits.
#include "board/types/BoardDefinition.h"
#include "board/types/BlockDefinition.h"

#include <gtest/gtest.h>

// Checks the table twice: a few entries against decimal values, then each entry of the grid
// against the product it must equal.
TEST(BoardDefinition, SquarePositionsAreColumnAndRowTimesTheSquareDistance) {
    const auto& positions = BoardDefinition::SquarePositions;
    EXPECT_EQ(positions[0][0], (WorldVector{0.0f, 0.0f}));
    // Column 7 gives 7 * 1.05 = 7.35 and row 13 gives 13 * 1.05 = 13.65. A float cannot hold these
    // decimals exactly, hence the tolerance.
    EXPECT_NEAR(positions[13][7].x, 7.35f, 1e-5f);
    EXPECT_NEAR(positions[13][7].y, 13.65f, 1e-5f);
    // Single-precision products, bit for bit, and indexed [y][x].
    for (int32_t y = 0; y < BoardDefinition::Height; ++y) {
        for (int32_t x = 0; x < BoardDefinition::Width; ++x) {
            const WorldVector position = BoardDefinition::SquarePosition({y, x});
            // Compared without tolerance, so the product must be rounded as a float; one computed
            // in double and narrowed later may differ in the last bit.
            EXPECT_EQ(position.x, static_cast<float>(x) * 1.05f) << y << ", " << x;
            EXPECT_EQ(position.y, static_cast<float>(y) * 1.05f) << y << ", " << x;
        }
    }
}

TEST(BoardDefinition, NamedRowsAndGridBounds) {
    EXPECT_EQ(BoardDefinition::WarningRow, 10);
    EXPECT_EQ(BoardDefinition::ThresholdRow, 12);
    EXPECT_EQ(BoardDefinition::TopRow, 13);
    struct Case {
        SquareCoordinate square;
        bool inside;
    };
    // The two opposite corners are inside; each other square is one step past a single edge, so an
    // off-by-one in either bound shows up.
    const Case cases[] = {{{0, 0}, true},   {{13, 7}, true},  {{-1, 0}, false},
                          {{14, 0}, false}, {{0, -1}, false}, {{0, 8}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(BoardDefinition::Contains(c.square), c.inside) << c.square.y << ", " << c.square.x;
    }
}

TEST(BlockDefinition, SoundWaitsAddUpToOneMove) {
    EXPECT_FLOAT_EQ(BlockDefinition::MovingSpeedWaitBeforePlayingSound, 0.08f);
    EXPECT_FLOAT_EQ(BlockDefinition::MovingSpeedWaitAfterPlayingSound, 0.12f);
    // 0.08 + 0.12 = 0.2 seconds, one move at speed 5. Changing one wait without the other would
    // break the sum.
    EXPECT_FLOAT_EQ(BlockDefinition::MovingSpeedWaitBeforePlayingSound +
                        BlockDefinition::MovingSpeedWaitAfterPlayingSound,
                    1.0f / BlockDefinition::MovingSpeed);
}
