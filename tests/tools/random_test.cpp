/*
 * Checks that BKsrand(1) starts a fixed sequence, that seeding again restarts it, and that values
 * stay within 0 to BK_RAND_MAX.
 */
#include "random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, ProcessWideGeneratorSequence)
{
    BKsrand(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(BKrand());
    EXPECT_EQ(got, (std::vector<int>{16838, 5758, 10113, 17515, 31051}));
    BKsrand(1);
    EXPECT_EQ(BKrand(), 16838);
    for (int i = 0; i < 1000; ++i) {
        int r = BKrand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, BK_RAND_MAX);
    }
}
