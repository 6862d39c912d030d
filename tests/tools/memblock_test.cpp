/*
 * Tests the block allocator: requests rounded up to 16-byte steps inside fixed-size blocks, a move
 * to the next block when a request does not fit, with the rest counted as wasted, and a reset that
 * rewinds to block zero and reuses the blocks already obtained. It also covers the class operators
 * from BLOCKMEM_OPERATORS, the statistics text and assertion reports on misuse. The fixture
 * releases all block memory around each test, so the statistics a test reads start from no blocks.
 */
#include "memblock.h"

#include "hanglimit.h"
#include "quicknew.h"
#include "reportcapture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <sstream>

namespace {

// Every test starts and ends with block memory released.
class BlockMem : public testing::Test {
protected:
    // Released before each test as well, since block memory is process-wide and an earlier test
    // can leave blocks behind.
    void SetUp() override { BlockMemRelease(); }
    void TearDown() override { BlockMemRelease(); }
};

// AILINK takes new and delete from the macro, which draws from block memory under the name given.
// The double member lets the test check alignment.
struct AILINK {
    BLOCKMEM_OPERATORS("AILINK")
    int Node = -1;
    double Quality = 0;
};

}  // namespace

TEST_F(BlockMem, SizesRoundUpToSixteen)
{
    char* base = static_cast<char*>(BlockMemAlloc(10, "A"));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % BM_ALIGNMENT, 0u);
    struct Case {
        size_t size;
        ptrdiff_t offset;  // of the allocation after it
    } cases[] = {{1, 16}, {16, 32}, {17, 48}, {0, 80}, {3, 80}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<char*>(BlockMemAlloc(c.size, "A")) - base, c.offset) << c.size;
    BLOCKMEMSTATS s = GetBlockMemStats();
    EXPECT_EQ(s.NumBlocksAllocated, 1);
    EXPECT_EQ(s.CurrentBlock, 0);
    // All six requests fit in block 0, and Total counts the whole block, not the bytes handed out.
    EXPECT_EQ(s.Total, static_cast<int>(BM_BYTESPERBLOCK));
}

TEST_F(BlockMem, NextBlockCountsTheRestAsWastedAndRewindReusesBlocks)
{
    // The allocation counter runs for the whole process; releasing keeps it.
    const int before = GetBlockMemStats().Allocations;
    // This leaves 64 bytes free in block 0. The 128-byte request does not fit, so it opens block 1
    // and those 64 bytes go to Wasted.
    char* first = static_cast<char*>(BlockMemAlloc(BM_BYTESPERBLOCK - 64, "A"));
    char* second = static_cast<char*>(BlockMemAlloc(128, "A"));  // does not fit: block 1
    EXPECT_FALSE(second >= first && second < first + BM_BYTESPERBLOCK);
    BLOCKMEMSTATS s = GetBlockMemStats();
    EXPECT_EQ(s.NumBlocksAllocated, 2);
    EXPECT_EQ(s.CurrentBlock, 1);
    EXPECT_EQ(s.Wasted, 64);
    EXPECT_TRUE(IsInBlockMem(second));

    // The reset keeps the blocks already obtained, zeroes Total and Wasted and makes block 0
    // current again. The same requests then return the same addresses while NumBlocksAllocated
    // stays 2.
    BlockMemReset();
    s = GetBlockMemStats();
    EXPECT_EQ(s.CurrentBlock, 0);
    EXPECT_EQ(s.Total, 0);
    EXPECT_EQ(s.Wasted, 0);
    EXPECT_EQ(s.Allocations, before + 2);
    EXPECT_FALSE(IsInBlockMem(second));  // only blocks up to the current one count
    EXPECT_EQ(BlockMemAlloc(BM_BYTESPERBLOCK - 64, "A"), first);
    EXPECT_EQ(BlockMemAlloc(128, "A"), second);  // block 1 reused, not obtained again
    EXPECT_EQ(GetBlockMemStats().NumBlocksAllocated, 2);
}

TEST_F(BlockMem, ResetWithoutBlocksChangesNothing)
{
    // With no blocks, current stays at -1, and the next request still obtains a first block.
    BlockMemReset();
    EXPECT_EQ(GetBlockMemStats().CurrentBlock, -1);
    EXPECT_FALSE(IsInBlockMem(this));
    EXPECT_NE(BlockMemAlloc(4, "A"), nullptr);
    EXPECT_EQ(GetBlockMemStats().NumBlocksAllocated, 1);
}

TEST_F(BlockMem, ClassAllocationAndRelease)
{
    int before = GetBlockMemStats().StillAllocated;
    AILINK* link = new AILINK;
    // The array form taking file and line also draws from block memory and counts once in
    // StillAllocated, like the single object, hence the rise of 2.
    AILINK* links = new (__FILE__, __LINE__) AILINK[3];
    EXPECT_TRUE(IsInBlockMem(link));
    EXPECT_TRUE(IsInBlockMem(links));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(link) % alignof(double), 0u);
    EXPECT_EQ(GetBlockMemStats().StillAllocated, before + 2);
    delete link;
    delete[] links;
    EXPECT_EQ(GetBlockMemStats().StillAllocated, before);
    // BKNEW takes memory from the ordinary heap, so IsInBlockMem is false for it.
    int* heap = BKNEW int(5);
    EXPECT_FALSE(IsInBlockMem(heap));
    delete heap;
}

TEST_F(BlockMem, Statistics)
{
    BlockMemAlloc(100, "A");
    std::ostringstream out;
    WriteBlockMemStats(out);
    std::string s = out.str();
    // The statistics start with these lines in this order. Total is given in megabytes, so the one
    // block shows as 4.
    EXPECT_EQ(s.find("Blocks Allocated: 1\nLast Current Block#: 0\nTotal Blockmem (Mbytes): 4\nMem wasted: 0\n\n"
                     "Allocations: "),
              0u)
        << s;
    EXPECT_NE(s.find("Physical addresses: \n\nBlock #0 @0x"), std::string::npos);
}

TEST_F(BlockMem, MisuseIsAnAssertionFailure)
{
    struct Case {
        const char* what;
        void (*misuse)();
        std::string expected;
    } cases[] = {
        {"whole block", [] { BlockMemAlloc(BM_BYTESPERBLOCK, "A"); }, "Assertion failed!\nsize<BM_BYTESPERBLOCK\n"},
        {"heap address",
         [] {
             int x;
             // x lives on the stack, outside every block, so the free fails the IsInBlockMem check
             // and the report names the class given.
             BlockMemFree(&x, "NODE");
         },
         "Assertion failed!\nIsInBlockMem(m)\nclassname = NODE\n"},
        {"65th block",
         [] {
             // The loop runs BM_MAX_BLOCKS plus one times. Two requests this size cannot share a
             // block, so the last one goes over the limit.
             for (int i = 0; i <= BM_MAX_BLOCKS; ++i)
                 BlockMemAlloc(BM_BYTESPERBLOCK - BM_ALIGNMENT, "A");
         },
         "Assertion failed!\nnumblocksallocated<BM_MAX_BLOCKS\n"},
    };
    for (const Case& c : cases)
        ExpectFatalReport(c.what, c.misuse, c.expected);
}

TEST(MemoryReport, HeadingsOnly)
{
    ScratchDir dir;
    // The report holds only the two framed headings, each followed by the column titles.
    WriteMemoryLeakReport(dir / "leaks.txt");
    std::string rule = "********************************************************\n";
    std::string heading = "\n                              Module        #    Bytes\n";
    EXPECT_EQ(dir.Read("leaks.txt"),
              rule + "*                     Memory Leaks                     * \n" + rule + heading + "\n\n" + rule +
                  "*                     Max Memory Usage                 * \n" + rule + heading);

    // A pipe at the name stays a pipe, and nothing waits on it (in a child that
    // would hang there without the check).
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            LimitChildTime();
            WriteMemoryLeakReport(dir / "pipe.txt");
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    struct stat st {};
    EXPECT_TRUE(lstat((dir / "pipe.txt").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
}
