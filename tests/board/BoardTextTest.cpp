// Board pictures: shapes read from letters, colours from the legend, clear failures for bad pictures.
#include "board/types/BlockPoolType.h"

#include "support/BoardText.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The list follows the letters and not the reading order: B is met first from the top, yet A is
// block 0. A letter missing from the legend gets colour 0.
TEST(BoardText, ReadsShapesPositionsColoursAndOrderFromThePicture) {
    const Board board = BoardFromText(R"(
        .B......
        CBB.AA..
        CDDDAA.E
    )",
                                      {{'E', Rainbow}, {'C', 3}});
    struct Expected {
        BlockType type;
        SquareCoordinate at;
        int32_t color;
        PoolKey poolKey;
    };
    // Places are counted from the bottom line and from the left. B covers (1, 1), (1, 2) and (2,
    // 1), so it is an L_1 at (1, 1). E is Rainbow, which puts it in the special pool, while the
    // colours 0 and 3 use the normal one.
    const Expected expected[] = {
        {BlockType::Four_Square, {0, 4}, 0, NormalBlockPoolType::Four_Square},
        {BlockType::Three_Square_L_1, {1, 1}, 0, NormalBlockPoolType::Three_Square_L_1},
        {BlockType::Two_Square_Vertical, {0, 0}, 3, NormalBlockPoolType::Two_Square_Vertical},
        {BlockType::Three_Square_Horizontal, {0, 1}, 0, NormalBlockPoolType::Three_Square_Horizontal},
        {BlockType::One_Square, {0, 7}, Rainbow, SpecialBlockPoolType::One_Square},
    };
    ASSERT_EQ(board.GetBlocks().size(), std::size(expected)) << BoardToText(board);
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Block& block = *board.GetBlocks()[i];
        EXPECT_EQ(block.Type(), expected[i].type) << i;
        EXPECT_EQ(block.worldCoordinate, expected[i].at) << i;
        EXPECT_EQ(block.lastWorldCoordinate, expected[i].at) << i;
        EXPECT_EQ(block.blockColorAndType.blockColor, expected[i].color) << i;
        EXPECT_EQ(block.blockColorAndType.specificBlockType, expected[i].poolKey) << i;
    }
    // IDs are given out in list order too.
    EXPECT_LT(board.GetBlocks()[0]->ID, board.GetBlocks()[1]->ID);
}

TEST(BoardText, EveryShapeReadsBackAsItself) {
    // The index of a picture is the value of its BlockType, so the two orders must be kept in
    // step. The L_3 at index 6 also shows that the coordinate is the corner of the shape's box,
    // (0, 0), even though that square is empty.
    const char* pictures[] = {"A.......",           "AA......",           "A.......\nA.......",
                              "AAA.....",           "A.......\nAA......", "AA......\nA.......",
                              "AA......\n.A......", ".A......\nAA......", "AA......\nAA......"};
    for (int32_t value = 0; value < 9; ++value) {
        const Board board = BoardFromText(pictures[value]);
        ASSERT_EQ(board.GetBlocks().size(), 1u);
        EXPECT_EQ(board.GetBlocks()[0]->Type(), static_cast<BlockType>(value)) << pictures[value];
        EXPECT_EQ(board.GetBlocks()[0]->worldCoordinate, SquareCoordinate(0, 0)) << pictures[value];
    }
}

TEST(BoardText, PrinterWritesTheBoardBackWithItsLegend) {
    const std::string text = BoardToText(BoardFromText("ZZ......\nZZ.....Q", {{'Q', Rainbow}}));
    std::string expected = "\n";
    // The picture fills rows 1 and 0, so the printer has to add the 12 empty rows from 13 down to
    // 2.
    for (int row = 13; row >= 2; --row) {
        expected += "........\n";
    }
    // Letters follow list order: Q comes before Z.
    expected += "BB......\nBB.....A\nA One_Square colour 5 at (0, 7)\nB Four_Square colour 0 at (0, 0)\n";
    EXPECT_EQ(text, expected);
}

// Only a telling part of each message is compared, so the wording around it can change. The parts
// name the offending letter, row, column or count that a test writer needs to find the mistake.
TEST(BoardText, IllFormedPicturesFailWithAClearMessage) {
    struct Case {
        const char* picture;
        std::map<char, int32_t> legend;
        const char* messagePart;
    };
    const Case cases[] = {
        {"AAA.....\nA.......",
         {},
         "block 'A' covers (0, 0), (1, 0), (1, 1), (1, 2), which is none of the nine shapes"},
        {"A.....A.", {}, "block 'A' covers (0, 0), (0, 6)"},
        {"AAAA....", {}, "none of the nine shapes"},
        {"AA.....", {}, "row 0 \"AA.....\" has 7 squares; a row has 8"},
        {"........\n.........", {}, "has 9 squares"},
        {"A..#....", {}, "'#' at column 3"},
        {"A.......", {{'B', 1}}, "legend names 'B'"},
        {"........\n........\n........\n........\n........\n........\n........\n........\n"
         "........\n........\n........\n........\n........\n........\n........",
         {},
         "15 rows; a board has 14"},
    };
    for (const Case& c : cases) {
        try {
            (void)BoardFromText(c.picture, c.legend);
            // Reached only when the picture was accepted, so a missing exception counts as a
            // failure and the loop goes on to the next case.
            ADD_FAILURE() << "no failure for:\n" << c.picture;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos)
                << "message: " << error.what();
        }
    }
}
