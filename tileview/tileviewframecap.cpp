// The frame cap: at most 100 frames a second. The frames go on at a steady
// pace of MIN_FRAME_MILLISECONDS, each no sooner than that after the one
// before; the frame time the engine measures already holds the sleep before it,
// so the cap keeps its own schedule on the clock instead of reading it.

#include "clock.h"
#include "tileview.h"

void WaitForFrameCap(int64_t& nextFrame)
{
    Clock& clock = CurrentClock();
    const int64_t frequency = clock.CounterFrequency();
    int64_t now = clock.Counter();
    // The first frame (nextFrame 0: the counter is never below it) goes on at once.
    if (now < nextFrame) {
        // Whole milliseconds rounded up: the frame never goes on early. The
        // schedule goes on from when it was due, so the rounding does not add up.
        const int64_t rest = nextFrame - now;
        clock.Sleep(static_cast<uint32_t>((rest * 1000 + frequency - 1) / frequency));
        now = nextFrame;
    }
    nextFrame = now + frequency * MIN_FRAME_MILLISECONDS / 1000;
}
