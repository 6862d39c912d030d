#pragma once
// Class-specific allocation on block memory. Inside a record's class,
// BLOCKMEM_OPERATORS("AILINK") makes `new` and `new[]` (with or without source
// file and line) take the record from block memory under that class tag, and
// `delete` announce the end of the allocation (a record that came from the
// heap instead goes back to the heap). The memory itself returns only when
// block memory is rewound or released.

#include "memblock.h"

#include <cstddef>

#define BLOCKMEM_OPERATORS(tag)                                                                                        \
    static void* operator new(std::size_t size) { return BlockMemAlloc(size, tag); }                                   \
    static void* operator new[](std::size_t size) { return BlockMemAlloc(size, tag); }                                 \
    static void* operator new(std::size_t size, const char*, int) { return BlockMemAlloc(size, tag); }                 \
    static void* operator new[](std::size_t size, const char*, int) { return BlockMemAlloc(size, tag); }               \
    static void operator delete(void* block) { ReleaseBlockMemRecord(block, tag); }                                    \
    static void operator delete[](void* block) { ReleaseBlockMemRecord(block, tag); }                                  \
    static void operator delete(void* block, const char*, int) { ReleaseBlockMemRecord(block, tag); }                  \
    static void operator delete[](void* block, const char*, int) { ReleaseBlockMemRecord(block, tag); }

// A record from block memory is announced to it; any other goes back to the heap.
inline void ReleaseBlockMemRecord(void* block, const char* tag)
{
    if (!block)
        return;
    if (IsInBlockMem(block))
        BlockMemFree(block, tag);
    else
        MemFree(block);
}
