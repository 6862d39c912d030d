#include "random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, ClassicRuntimeSequence)
{
    BKsrand(1);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i)
        got.push_back(BKrand());
    EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    BKsrand(1);
    EXPECT_EQ(BKrand(), 41);
    for (int i = 0; i < 1000; ++i) {
        int r = BKrand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, BK_RAND_MAX);
    }
}
