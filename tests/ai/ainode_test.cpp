/*
 * Tests AINODE link storage, the assertions that guard link counts and qualities, and the sorted
 * open list of a path search. Each bad value must end the process with code 255 and the asserted
 * text.
 */
#include <gtest/gtest.h>

#include "ainode.h"
#include "nodeslot.h"

namespace {

TEST(AINodes, LinksFillUpToTheCount)
{
    AINODE n;
    EXPECT_FLOAT_EQ(n.GetRadius(), 5.0f);
    EXPECT_EQ(n.GetNumOfLinks(), 0);
    // The count of 3 bounds AddLink while the array stays at its initial size, so the fourth link
    // is refused.
    n.SetNumOfLinks(3);
    EXPECT_EQ(n.GetArraySize(), AINODE_INITIAL_ARRAYSIZE);
    EXPECT_TRUE(n.AddLink(4, 100));
    EXPECT_TRUE(n.AddLink(5, 25));
    EXPECT_TRUE(n.AddLink(6, 0));
    EXPECT_FALSE(n.AddLink(7, 50));
    EXPECT_EQ(n.GetLink(1)->GetLinkNode(), 5);
    EXPECT_EQ(n.GetLink(1)->GetLinkQuality(), 25);
    n.SetNumOfLinks(43);
    EXPECT_EQ(n.GetNumOfLinks(), 43);
    EXPECT_TRUE(n.AddLink(8, 50));  // the new entries are unused links
    // Removing link 0 shifts the others down, so node 5 moves from index 1 to 0 and the count
    // drops from 43 to 42.
    n.RemoveLink(0);
    EXPECT_EQ(n.GetNumOfLinks(), 42);
    EXPECT_EQ(n.GetLink(0)->GetLinkNode(), 5);
}

TEST(AINodes, AssertionsGuardCountsAndQualities)
{
    struct Case {
        void (*run)();
        const char* message;
    } cases[] = {
        {[] { AINODE().SetNumOfLinks(44); }, "lc < AINODE_INITIAL_ARRAYSIZE"},
        {[] {
             AINODE n;
             n.SetNumOfLinks(3);
             n.SetNumOfLinks(2);
         },
         "lc >= NumOfLinks"},
        {[] { AINODE().GetLink(0); }, "lc < NumOfLinks"},
        {[] { AILINK(30, 1); }, "q == 0 \\|\\| q == 25"},
        {[] { AILINK(50, -1); }, "nc >= 0"},
        {[] { AILINK().SetLinkQuality(75); }, "lq == 0 \\|\\| lq == 25"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(255), c.message);
}

TEST(AINodes, OpenListStaysSortedByF)
{
    AIOPENNODE head, e[4];
    // F values 5, 3, 5, 1 must come out as e[3], e[1], e[0], e[2]: of the two entries with F 5,
    // the one inserted first stays ahead.
    const int f[4] = {5, 3, 5, 1};
    EXPECT_TRUE(IsEmpty(&head));
    for (int i = 0; i < 4; ++i) {
        e[i].Set(static_cast<int16_t>(i), 0, f[i], 0);
        InsertSorted(&head, &e[i]);
    }
    const AIOPENNODE* order[4] = {&e[3], &e[1], &e[0], &e[2]};
    const AIOPENNODE* at = head.Next;
    for (const AIOPENNODE* expected : order) {
        EXPECT_EQ(at, expected);
        at = at->Next;
    }
    EXPECT_EQ(at, nullptr);
    AIPATHNODE p(7);
    EXPECT_EQ(p.Node, 7);
    p.Set(2, 9, 3, 4);
    EXPECT_EQ(p.F, 7);
}

}  // namespace
