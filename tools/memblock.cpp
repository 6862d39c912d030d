/*
 * Provides heap-backed engine allocators, which ignore the source file and line passed to them. It
 * also provides a bump allocator over at most BM_MAX_BLOCKS blocks of BM_BYTESPERBLOCK bytes.
 * BlockMemAlloc rounds the size, takes memory from the current block, and calls NextBlock when
 * that block runs short; BlockMemFree only decrements a counter. BlockMemReset keeps the obtained
 * blocks and restarts from block 0, so they are reused in order, while BlockMemRelease returns
 * them to the heap. All state lives in file-scope counters, so there is a single block pool per
 * program.
 */
#include "memblock.h"

#include "fatalerror.h"
#include "filesave.h"

#include <cstdio>
#include <new>

namespace {

// While a block is started, Used plus Free equals BM_BYTESPERBLOCK and NextFree is Base plus Used.
struct BLOCKRECORD {
    size_t Used;
    size_t Free;
    char* Base;
    char* NextFree;
};

BLOCKRECORD Blocks[BM_MAX_BLOCKS];
int numblocksallocated = 0;
int CurrentBlock = -1;
int TotalBytes = 0;
int WastedBytes = 0;
int Allocations = 0;
int StillAllocated = 0;

void StartBlockEmpty(BLOCKRECORD& block)
{
    block.Used = 0;
    block.Free = BM_BYTESPERBLOCK;
    block.NextFree = block.Base;
}

// Moves to the next block, obtaining it when none is left; false when the
// limit of blocks is reached.
bool NextBlock()
{
    // The unused tail of the block being left is counted as wasted, because bump allocation never
    // goes back to it.
    if (CurrentBlock >= 0)
        WastedBytes += static_cast<int>(Blocks[CurrentBlock].Free);
    // A new block is taken from the heap only when every obtained block is used up; after
    // BlockMemReset, the existing blocks are walked again first.
    if (CurrentBlock + 1 == numblocksallocated) {
        // clang-format off: the report shows the condition as written
        BKASSERT(numblocksallocated<BM_MAX_BLOCKS);
        // clang-format on
        if (numblocksallocated >= BM_MAX_BLOCKS)
            return false;
        Blocks[numblocksallocated].Base =
            static_cast<char*>(MemAllocArray(BM_BYTESPERBLOCK, BKSourceName(__FILE__), __LINE__));
        ++numblocksallocated;
        TotalBytes += static_cast<int>(BM_BYTESPERBLOCK);
    }
    ++CurrentBlock;
    StartBlockEmpty(Blocks[CurrentBlock]);
    return true;
}

const char* const REPORT_RULE = "********************************************************\n";

}  // namespace

void* MemAlloc(size_t size, const char*, int) { return ::operator new(size); }
void* MemAllocArray(size_t size, const char*, int) { return ::operator new[](size); }
void MemFree(void* block) { ::operator delete(block); }
void MemFreeArray(void* block) { ::operator delete[](block); }

void* operator new(size_t size, const char* file, int line) { return MemAlloc(size, file, line); }
void* operator new[](size_t size, const char* file, int line) { return MemAllocArray(size, file, line); }
void operator delete(void* block, const char*, int) noexcept { MemFree(block); }
void operator delete[](void* block, const char*, int) noexcept { MemFreeArray(block); }

// Written whole like every file of the kit (a pipe or a device at the name
// is left alone).
void WriteMemoryLeakReport(const String& fileName)
{
    char heading[64];
    std::snprintf(heading, sizeof heading, "\n%36s %8s %8s\n", "Module", "#", "Bytes");
    const String report = String(REPORT_RULE) + "*                     Memory Leaks                     * \n" +
                          REPORT_RULE + heading + "\n\n" + REPORT_RULE +
                          "*                     Max Memory Usage                 * \n" + REPORT_RULE + heading;
    String error;
    SaveLogWhole(fileName, report.data(), report.size(), error);
}

void* BlockMemAlloc(size_t size, const char*)
{
    // Rounds up to a multiple of BM_ALIGNMENT, which relies on it being a power of two: 1 becomes
    // 16, 17 becomes 32, and 16 stays 16.
    size = (size + BM_ALIGNMENT - 1) & ~(BM_ALIGNMENT - 1);
    // clang-format off: the report shows the condition as written
    BKASSERT(size<BM_BYTESPERBLOCK);
    // clang-format on
    if (size >= BM_BYTESPERBLOCK)
        return nullptr;
    // A request that does not fit in the rest of the current block moves on to the next block,
    // even though later smaller requests might have fit; NextBlock counts the abandoned remainder
    // as wasted.
    if (CurrentBlock < 0 || Blocks[CurrentBlock].Free < size)
        if (!NextBlock())
            return nullptr;
    BLOCKRECORD& block = Blocks[CurrentBlock];
    void* result = block.NextFree;
    block.NextFree += size;
    block.Used += size;
    block.Free -= size;
    ++Allocations;
    ++StillAllocated;
    return result;
}

void BlockMemFree(void* block, const char* classTag)
{
    if (!IsInBlockMem(block))
        AssertFailedString("IsInBlockMem(m)", classTag ? classTag : "", "classname", BKSourceName(__FILE__), __LINE__);
    --StillAllocated;
}

bool IsInBlockMem(const void* block)
{
    const char* p = static_cast<const char*>(block);
    // Only blocks up to CurrentBlock count, so after BlockMemReset a pointer into a later, not yet
    // reused block is reported as outside block memory.
    for (int i = 0; i <= CurrentBlock && i < numblocksallocated; ++i)
        if (p >= Blocks[i].Base && p < Blocks[i].Base + BM_BYTESPERBLOCK)
            return true;
    return false;
}

void BlockMemReset()
{
    // With no block obtained, CurrentBlock stays -1, so the next allocation obtains the first
    // block.
    if (numblocksallocated == 0)
        return;
    for (int i = 0; i < numblocksallocated; ++i)
        StartBlockEmpty(Blocks[i]);
    CurrentBlock = 0;
    TotalBytes = 0;
    WastedBytes = 0;
}

void BlockMemRelease()
{
    for (int i = 0; i < numblocksallocated; ++i) {
        MemFreeArray(Blocks[i].Base);
        Blocks[i] = BLOCKRECORD{};
    }
    numblocksallocated = 0;
    CurrentBlock = -1;
    TotalBytes = 0;
    WastedBytes = 0;
}

void WriteBlockMemStats(std::ostream& out)
{
    out << "Blocks Allocated: " << numblocksallocated << std::endl;
    out << "Last Current Block#: " << CurrentBlock << std::endl;
    out << "Total Blockmem (Mbytes): " << TotalBytes / 1048576 << std::endl;
    out << "Mem wasted: " << WastedBytes << std::endl << std::endl;
    out << "Allocations: " << Allocations << std::endl;
    out << "Still allocated: " << StillAllocated << std::endl;
    out << "Physical addresses: \n\n";
    for (int i = 0; i < numblocksallocated; ++i)
        out << "Block #" << i << " @" << static_cast<const void*>(Blocks[i].Base) << std::endl;
}

BLOCKMEMSTATS GetBlockMemStats()
{
    return {numblocksallocated, CurrentBlock, TotalBytes, WastedBytes, Allocations, StillAllocated};
}
