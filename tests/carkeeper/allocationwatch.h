#pragma once
// What the heap gives out while an action runs, told by the address
// sanitizer's allocator (which sees every allocation of the program). Without
// the sanitizer nothing is seen: tests skip then.

#include <cstddef>
#include <functional>

struct HeapUse {
    size_t largestBlock = 0;
    size_t totalBytes = 0;  // of every block given out, freed or not
};

bool CanWatchTheHeap();
HeapUse WatchTheHeap(const std::function<void()>& action);
