#pragma once
// Tracked allocation and block memory.
//
// MemAlloc and MemAllocArray are the engine's allocation operators: they take
// the allocating source file and line beside the size (recorded nowhere here).
// BKNEW is the engine's `new` with this source file and line.
//
// Block memory is a bump allocator over blocks of BM_BYTESPERBLOCK bytes (at
// most BM_MAX_BLOCKS) for the many small records that live as long as the
// world. Sizes are rounded up to BM_ALIGNMENT bytes so that every record is
// aligned for 64-bit and vector members. No record is freed on its own:
// BlockMemReset rewinds all blocks (the world's deletion), BlockMemRelease
// gives them back. Records that may come from either source are released by
// asking IsInBlockMem.

#include "bkstring.h"

#include <cstddef>
#include <ostream>

constexpr size_t BM_BYTESPERBLOCK = 0x400000;
constexpr int BM_MAX_BLOCKS = 64;
constexpr size_t BM_ALIGNMENT = 16;

void* MemAlloc(size_t size, const char* file, int line);
void* MemAllocArray(size_t size, const char* file, int line);
void MemFree(void* block);
void MemFreeArray(void* block);
// The memory report (headings only, since nothing is recorded); nothing
// happens when the file cannot be opened.
void WriteMemoryLeakReport(const String& fileName);

// size bytes (rounded up to BM_ALIGNMENT) in block memory; the class tag is
// only named in reports.
void* BlockMemAlloc(size_t size, const char* classTag);
// Announces the end of one allocation; nothing is released.
void BlockMemFree(void* block, const char* classTag);
bool IsInBlockMem(const void* block);
void BlockMemReset();
void BlockMemRelease();
void WriteBlockMemStats(std::ostream& out);

// The counters of block memory, for statistics and tests.
struct BLOCKMEMSTATS {
    int NumBlocksAllocated;
    int CurrentBlock;
    int Total;
    int Wasted;
    int Allocations;
    int StillAllocated;
};
BLOCKMEMSTATS GetBlockMemStats();

// The engine's allocation with source file and line: `BKNEW T(args)`.
void* operator new(size_t size, const char* file, int line);
void* operator new[](size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;
#define BKNEW new (__FILE__, __LINE__)
