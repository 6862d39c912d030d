/*
 * Exercises the DynArray template: the capacity growth on Add, what Clear keeps or frees,
 * exact-size copies on assignment, and the fatal reports for bad indexing, removal and access.
 * Each misuse case goes through ExpectFatalReport with the text the report must hold.
 */
#include "array_tpl.h"

#include "reportcapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Capacity grows to twice the old capacity plus 6, starting from 0: 6, 18, 42, 90, 186, 378.
TEST(DynArray, GrowsToTwiceThePlusSix)
{
    DynArray<int> a;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 200; ++i) {
        a.Add(i);
        // Records a capacity only when it changes, so the vector holds one entry per growth.
        if (capacities.empty() || capacities.back() != a.GetCapacity())
            capacities.push_back(a.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{6, 18, 42, 90, 186, 378}));
    EXPECT_EQ(a.GetNum(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(a[i], i);
    // The seventh Add overflows the first capacity of 6 and grows it to 18.
    DynArray<int> seven;
    for (int i = 0; i < 7; ++i)
        seven.Add(i);
    EXPECT_EQ(seven.GetCapacity(), 18u);
    EXPECT_EQ(seven.GetNum(), 7u);
}

TEST(DynArray, ClearKeepsOrReleasesTheBuffer)
{
    DynArray<int16_t> a;
    for (int16_t i = 0; i < 5; ++i)
        a.Add(i);
    int16_t* buffer = a.Begin();
    // Clear(false) drops the elements but keeps the buffer and its capacity of 6, so the next Add
    // reuses the same memory.
    a.Clear(false);
    a.Add(9);
    EXPECT_EQ(a.Begin(), buffer);
    EXPECT_EQ(a.GetCapacity(), 6u);
    a.RemoveLast();
    a.Add(10);  // overwrites the removed element
    EXPECT_EQ(*a, 10);
    // Clear(true) releases the buffer: capacity and count both go to 0.
    a.Clear(true);
    EXPECT_EQ(a.GetCapacity(), 0u);
    EXPECT_EQ(a.GetNum(), 0u);
}

TEST(DynArray, AssignmentCopiesExactly)
{
    DynArray<void*> a, empty;
    int x = 0, y = 0;
    a.Add(&x);
    a.Add(&y);
    DynArray<void*> b;
    // A copy allocates exactly the element count, 2, rather than the source's grown capacity, and
    // gets its own buffer.
    b = a;
    EXPECT_EQ(b.GetNum(), 2u);
    EXPECT_EQ(b.GetCapacity(), 2u);
    EXPECT_EQ(b[1], &y);
    EXPECT_NE(b.Begin(), a.Begin());
    // Assigning an empty array leaves no buffer at all.
    b = empty;
    EXPECT_EQ(b.GetNum(), 0u);
    EXPECT_EQ(b.GetCapacity(), 0u);
    EXPECT_EQ(b.Begin(), nullptr);
    DynArray<void*>& self = a;
    a = self;  // self-assignment keeps the elements
    EXPECT_EQ(a.GetNum(), 2u);
    EXPECT_EQ(a[0], &x);
    // The size constructor gives four elements that Fill sets all at once.
    DynArray<int> sized(4);
    sized.Fill(3);
    EXPECT_EQ(sized.End() - sized.Begin(), 4);
    EXPECT_EQ(sized[3], 3);
}

TEST(DynArray, MisuseEndsTheProgram)
{
    struct Case {
        // Each case triggers one misuse; the expected text is also used as the case's name.
        void (*misuse)();
        std::string expected;
    } cases[] = {
        {[] {
             DynArray<int> a;
             for (int i = 0; i < 3; ++i)
                 a.Add(i);
             (void)a[3];  // capacity 6 does not matter
         },
         "box[Assertion failed!]Assertion failed!\nn<Size\n"},
        {[] {
             DynArray<int> a;
             a.RemoveLast();
         },
         "Assertion failed!\nSize>0\n"},
        {[] {
             DynArray<int> a;
             (void)*a;
         },
         "Assertion failed!\nx\n"},
        {[] {
             DynArray<int> a;
             a.Add(1);
             (void)a.operator->();
         },
         "box[Error!]wrong usage of -> operator\n"},
    };
    for (const Case& c : cases)
        ExpectFatalReport(c.expected, c.misuse, c.expected);
}
