/*
 * Checks PtrList and CarRegistry. PtrList is a cursor-driven list of untyped pointers, walked from
 * the oldest item to the newest. CarRegistry hands out ids from 1 for car folders, each with a
 * built-in flag. Add puts the cursor on the new item and RemoveCurrent moves it to a neighbour, so
 * the order of calls decides what each later call sees.
 */
#include "carregistry.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PtrList, WalksInTheOrderItemsWereAdded)
{
    int a = 1, b = 2, c = 3;
    PtrList list;
    EXPECT_FALSE(list.First());
    EXPECT_EQ(list.GetCurrent(), nullptr);
    // Add returns the new count and leaves the cursor on the item just added.
    EXPECT_EQ(list.Add(&a), 1);
    EXPECT_EQ(list.Add(&b), 2);
    EXPECT_EQ(list.Add(&c), 3);
    EXPECT_EQ(list.GetCurrent(), &c);
    std::vector<void*> seen;
    ASSERT_TRUE(list.First());
    do
        seen.push_back(list.GetCurrent());
    while (list.Next());
    EXPECT_EQ(seen, (std::vector<void*>{&a, &b, &c}));
    EXPECT_EQ(list.GetCurrent(), &c);  // Next at the newest node leaves the cursor there
}

TEST(PtrList, RemovingMovesTheCursorToTheOlderNeighbourElseTheNewer)
{
    int a = 1, b = 2, c = 3;
    PtrList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.First();
    list.Next();  // b
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCurrent(), &a);
    list.RemoveCurrent();  // a has no older neighbour
    EXPECT_EQ(list.GetCurrent(), &c);
    EXPECT_EQ(list.GetCount(), 1);
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.First());
    list.RemoveCurrent();  // empty: nothing happens
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(PtrList, RemovingTheOldestOrNewestKeepsTheWalk)
{
    int a = 1, b = 2, c = 3;
    for (bool oldest : {true, false}) {
        PtrList list;
        list.Add(&a);
        list.Add(&b);
        list.Add(&c);
        // Without First, the cursor is still on c from the last Add, so the newest item is the one
        // removed.
        if (oldest)
            list.First();
        list.RemoveCurrent();
        std::vector<void*> seen;
        ASSERT_TRUE(list.First());
        do
            seen.push_back(list.GetCurrent());
        while (list.Next());
        EXPECT_EQ(seen, oldest ? (std::vector<void*>{&b, &c}) : (std::vector<void*>{&a, &b})) << oldest;
        // Adding after a removal still links the new item in, bringing the count back to 3.
        list.Add(&a);
        EXPECT_EQ(list.GetCount(), 3);
    }
}

TEST(CarRegistry, IdsCountFromOneAndLookupsFindEveryEntry)
{
    CarRegistry registry;
    EXPECT_EQ(registry.GetFolder(1), nullptr);
    // IsBuiltIn reports 0 for an id that was never handed out, the same as for an add-on car.
    EXPECT_EQ(registry.IsBuiltIn(1), 0);
    EXPECT_EQ(registry.Add("/g/trkdata/cars/bandit/", true), 1);
    EXPECT_EQ(registry.Add("/g/trkdata/cars/red_wing_(1_2)/", false), 2);
    EXPECT_EQ(registry.Add("/g/trkdata/cars/cobra/", true), 3);
    ASSERT_NE(registry.GetFolder(2), nullptr);
    EXPECT_EQ(*registry.GetFolder(2), "/g/trkdata/cars/red_wing_(1_2)/");
    EXPECT_EQ(*registry.GetFolder(1), "/g/trkdata/cars/bandit/");
    EXPECT_EQ(registry.IsBuiltIn(3), 1);
    EXPECT_EQ(registry.IsBuiltIn(2), 0);
    EXPECT_EQ(registry.GetFolder(4), nullptr);

    registry.Remove(2);
    registry.Remove(9);  // unknown: nothing changes
    EXPECT_EQ(registry.GetCount(), 2);
    EXPECT_EQ(registry.GetFolder(2), nullptr);
    EXPECT_EQ(*registry.GetFolder(3), "/g/trkdata/cars/cobra/");

    // Clear also restarts the ids, so the next Add returns 1 again.
    registry.Clear();
    EXPECT_EQ(registry.GetCount(), 0);
    EXPECT_EQ(registry.Add("/g/x/", false), 1);
}

TEST(CarRegistry, RemovingTheOnlyEntryKeepsTheNextId)
{
    CarRegistry registry;
    int id = registry.Add("/g/a/", false);
    registry.Remove(id);
    EXPECT_EQ(registry.GetCount(), 0);
    EXPECT_EQ(registry.GetFolder(id), nullptr);
    // Unlike Clear, removing the last entry does not reset the counter: the next id is 2, not 1.
    EXPECT_EQ(registry.Add("/g/b/", false), 2);
}
