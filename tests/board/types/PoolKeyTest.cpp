// Pool keys tell their enumeration apart; colour-and-type records carry one.
#include "board/types/PoolKey.h"
#include "board/types/BlockColorAndType.h"
#include "board/types/BlockPoolType.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace {

// Shares the number 2 with the Two_Square_Vertical members used below, so only the enumeration can
// tell the keys apart.
enum class OtherPoolType { First = 2 };

} // namespace

// Gives the enumeration its name for use in a PoolKey. The specialization has to be declared
// before the first key is made from OtherPoolType, or the unspecialized template would be picked.
template <>
struct PoolKeyEnumeration<OtherPoolType> {
    static constexpr std::string_view Name = "OtherPoolType";
};

// Three keys carry the number 2 and must still be unequal in pairs, while a key made again from
// the same member must be equal.
TEST(PoolKey, EnumerationAndNumberTogetherMakeTheKey) {
    const PoolKey normal = NormalBlockPoolType::Two_Square_Vertical;
    const PoolKey special = SpecialBlockPoolType::Two_Square_Vertical;
    const PoolKey other = OtherPoolType::First;
    EXPECT_EQ(normal.Value(), 2);
    EXPECT_EQ(special.Value(), 2);
    EXPECT_NE(normal, special);
    EXPECT_NE(special, other);
    EXPECT_EQ(special, PoolKey(SpecialBlockPoolType::Two_Square_Vertical));
    EXPECT_NE(special, PoolKey(SpecialBlockPoolType::Four_Square));
    EXPECT_TRUE(special.Is<SpecialBlockPoolType>());
    EXPECT_FALSE(special.Is<NormalBlockPoolType>());
    // The text holds the enumeration's name and the number, not the member's name.
    EXPECT_EQ(special.ToString(), "SpecialBlockPoolType 2");

    // A default key belongs to no enumeration; it must not be mistaken for the pool of any real
    // block.
    const PoolKey none;
    EXPECT_FALSE(none.HasValue());
    EXPECT_NE(none, PoolKey(NormalBlockPoolType::One_Square));
    EXPECT_EQ(none.ToString(), "none");
}

TEST(PoolKey, KeysOfBothEnumerationsLiveSideBySideInAMap) {
    std::unordered_map<PoolKey, int> pools;
    pools[NormalBlockPoolType::One_Square] = 1;
    pools[SpecialBlockPoolType::One_Square] = 2;
    // Looks up the existing entry by an equal key made afresh: 1 + 10 = 11, and the map stays at
    // two entries.
    pools[NormalBlockPoolType::One_Square] += 10;
    EXPECT_EQ(pools.size(), 2u);
    EXPECT_EQ(pools.at(NormalBlockPoolType::One_Square), 11);
    EXPECT_EQ(pools.at(SpecialBlockPoolType::One_Square), 2);
}

TEST(BlockColorAndType, DefaultRecordCarriesNoBlockAndConstructorKeepsFieldOrder) {
    const BlockColorAndType none;
    EXPECT_EQ(none.blockColor, 0);
    EXPECT_EQ(none.blockType, BlockType::One_Square);
    // Colour 0 and One_Square look like ordinary values; the missing pool key is what shows that
    // the record stands for no block.
    EXPECT_FALSE(none.specificBlockType.HasValue());

    const BlockColorAndType rainbow(5, BlockType::Two_Square_Vertical,
                                    SpecialBlockPoolType::Two_Square_Vertical);
    EXPECT_EQ(rainbow.blockColor, 5);
    EXPECT_EQ(rainbow.blockType, BlockType::Two_Square_Vertical);
    EXPECT_EQ(rainbow.specificBlockType, PoolKey(SpecialBlockPoolType::Two_Square_Vertical));
    // The two records agree in colour, type and pool number 2. Only the enumeration inside the
    // pool key differs, and equality has to notice it.
    EXPECT_NE(rainbow,
              BlockColorAndType(5, BlockType::Two_Square_Vertical, NormalBlockPoolType::Two_Square_Vertical));
}
