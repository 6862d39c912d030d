// The frame cap: at most 100 frames a second. The frames go on at a steady
// pace of MIN_FRAME_MILLISECONDS, each no sooner than that after the one
// before; the frame time the engine measures already holds the sleep before it,
// so the cap keeps its own schedule on the clock instead of reading it.

#include "clock.h"
#include "tileview.h"

void WaitForFrameCap(FRAMECAP& cap)
{
    Clock& clock = CurrentClock();
    const int64_t frequency = clock.CounterFrequency();
    int64_t now = clock.Counter();
    if (cap.Started && now < cap.NextFrame) {
        // Whole milliseconds rounded up: the frame never goes on early. The
        // schedule goes on from when it was due, so the rounding does not add up.
        const int64_t rest = cap.NextFrame - now;
        clock.Sleep(static_cast<uint32_t>((rest * 1000 + frequency - 1) / frequency));
        now = cap.NextFrame;
    }
    cap.Started = true;
    cap.NextFrame = now + frequency * MIN_FRAME_MILLISECONDS / 1000;
}
