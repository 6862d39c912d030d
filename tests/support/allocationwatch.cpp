/*
 * Counts heap use through the address sanitizer's allocation hooks, which are installed on the
 * first start and act only while Watching is true. StartWatching zeroes every counter before
 * turning watching on, and StopWatching turns it off and returns the counters as a HeapUse.
 * WatchTheHeap brackets one action this way. WatchTheHeapToTheEnd leaves the watch open for an
 * exit handler that compares the peak with EndLimit.
 */
#include "allocationwatch.h"

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime calls these for every block it gives out and takes back.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, size_t),
                                                         void (*released)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);
#endif

namespace {

std::atomic<bool> Watching{false};
std::atomic<size_t> LargestBlock{0};
std::atomic<size_t> TotalBytes{0};
std::atomic<int64_t> LiveBytes{0};
std::atomic<int64_t> PeakLiveBytes{0};

// Lifts most to value unless it already holds as much; a failed compare-exchange reloads seen, so
// a larger value stored meanwhile ends the loop instead of being overwritten.
void RaiseTo(std::atomic<size_t>& most, size_t value)
{
    size_t seen = most;
    while (value > seen && !most.compare_exchange_weak(seen, value)) {}
}

void RaiseTo(std::atomic<int64_t>& most, int64_t value)
{
    int64_t seen = most;
    while (value > seen && !most.compare_exchange_weak(seen, value)) {}
}

#if defined(__SANITIZE_ADDRESS__)
void OnAllocation(const volatile void*, size_t size)
{
    if (!Watching)
        return;
    TotalBytes += size;
    RaiseTo(LargestBlock, size);
    // The add returns the new live total, so with 100 bytes live and a 40-byte block the peak is
    // raised to at least 140.
    RaiseTo(PeakLiveBytes, LiveBytes += static_cast<int64_t>(size));
}

// Called before the block is taken back, while the allocator still knows its size.
void OnRelease(const volatile void* block)
{
    if (Watching && block)
        LiveBytes -= static_cast<int64_t>(__sanitizer_get_allocated_size(block));
}
#endif

void StartWatching()
{
#if defined(__SANITIZE_ADDRESS__)
    // A function-local static, so the hooks are installed only once however often watching
    // restarts.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);
    (void)installed;
#endif
    LargestBlock = 0;
    TotalBytes = 0;
    LiveBytes = 0;
    PeakLiveBytes = 0;
    Watching = true;
}

HeapUse StopWatching()
{
    Watching = false;
    return {LargestBlock, TotalBytes, static_cast<size_t>(PeakLiveBytes.load())};
}

// The most the heap may hold at once until the program ends.
size_t EndLimit = 0;

void CheckThePeakAtTheEnd()
{
    const HeapUse use = StopWatching();
    std::fprintf(stderr, "The heap held at most %zu bytes at once.\n", use.peakLiveBytes);
    if (use.peakLiveBytes >= EndLimit) {
        std::fprintf(stderr, "That is not below %zu bytes.\n", EndLimit);
        std::fflush(stderr);
        std::_Exit(HEAP_PASSED_ITS_LIMIT);
    }
}

}  // namespace

bool CanWatchTheHeap()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

HeapUse WatchTheHeap(const std::function<void()>& action)
{
    StartWatching();
    action();
    return StopWatching();
}

void WatchTheHeapToTheEnd(size_t limit)
{
    EndLimit = limit;
    std::atexit(CheckThePeakAtTheEnd);
    StartWatching();
}
