/*
 * Counts what the heap gives out while an action runs, through hooks that the address sanitizer's
 * runtime calls on each allocation. Without the sanitizer nothing is counted. WatchTheHeap zeroes
 * the counters, sets Watching only for the action's span, then returns the largest block and the
 * total.
 */
#include "allocationwatch.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime calls these for every block it gives out and takes back.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, size_t),
                                                         void (*released)(const volatile void*));
#endif

namespace {

std::atomic<bool> Watching{false};
std::atomic<size_t> LargestBlock{0};
std::atomic<size_t> TotalBytes{0};

#if defined(__SANITIZE_ADDRESS__)
void OnAllocation(const volatile void*, size_t size)
{
    if (!Watching)
        return;
    TotalBytes += size;
    size_t largest = LargestBlock;
    // A failed exchange reloads largest, so the loop retries until size is stored or is no longer
    // larger. For example, racing blocks of 100 and 200 leave 200.
    while (size > largest && !LargestBlock.compare_exchange_weak(largest, size)) {}
}
void OnRelease(const volatile void*) {}
#endif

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
#if defined(__SANITIZE_ADDRESS__)
    // As a static, the hooks are installed on the first watch only.
    static const int installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);
    (void)installed;
#endif
    LargestBlock = 0;
    TotalBytes = 0;
    Watching = true;
    action();
    Watching = false;
    return {LargestBlock, TotalBytes};
}
