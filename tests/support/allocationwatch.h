#pragma once
// What the heap gives out while an action runs, told by the address
// sanitizer's allocator (which sees every allocation of the program). Without
// the sanitizer nothing is seen: tests skip then.

#include <cstddef>
#include <cstdint>
#include <functional>

// The one long line without a line end by which the tests of the text readers
// tell a reader that holds a line whole from one that bounds it (written as a
// sparse file, it takes no room), and the heap that a bounding reader stays
// below while it reads such a file: far below the line. The slowest reader
// that goes through the whole line, a byte at a time, takes about a second for
// it in the sanitizer build.
constexpr uint64_t LONG_LINE_BYTES = uint64_t{32} << 20;
constexpr size_t FAR_BELOW_THE_LINE = LONG_LINE_BYTES / 16;

struct HeapUse {
    size_t largestBlock = 0;
    size_t totalBytes = 0;  // of every block given out, freed or not
    // The most bytes held at once by the blocks given out: what was given out
    // less what was taken back, from the start of the watch. A block given out
    // before the watch and taken back during it counts against what follows,
    // so this may fall short by what the action frees of older blocks.
    size_t peakLiveBytes = 0;
};

bool CanWatchTheHeap();
HeapUse WatchTheHeap(const std::function<void()>& action);

// For an action that ends the program (a fatal report, run in the child of a
// death test): watches the heap from now on. When the program ends through
// exit, standard error is told the most bytes the heap held at once, and when
// that passed limit the program ends with HEAP_PASSED_ITS_LIMIT instead of its
// own status, which the death test then sees.
constexpr int HEAP_PASSED_ITS_LIMIT = 3;
void WatchTheHeapToTheEnd(size_t limit);
