// The system clock: std::chrono's steady clock and nanosleep.

#include "clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace {

class SteadyClock : public Clock {
public:
    uint32_t Milliseconds() override
    {
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<uint32_t>(ms.count());
    }

    int64_t Counter() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    int64_t CounterFrequency() override { return 1000000000; }

    void Sleep(uint32_t milliseconds) override
    {
        timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {}
    }
};

// Made on first use and never destroyed: threads that outlive the statics at
// exit (the sound output's pacing thread) may still read it.
Clock& SystemClock()
{
    static Clock* const clock = new SteadyClock;
    return *clock;
}
Clock* current = nullptr;

}  // namespace

Clock& CurrentClock() { return current ? *current : SystemClock(); }

void SetClock(Clock* clock) { current = clock; }
