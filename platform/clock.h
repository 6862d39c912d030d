#pragma once
// The clock of the platform layer: what the multimedia timer, the performance
// counter and Sleep were on Windows. Everything reads the current clock, which is
// the steady clock of the system unless a test has put its own in place.

#include <atomic>
#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps around like a 32-bit counter.
    virtual uint32_t Milliseconds() = 0;
    // High-resolution counter ticks and their number per second.
    virtual int64_t Counter() = 0;
    virtual int64_t CounterFrequency() = 0;
    // Waits the given milliseconds (a test clock just advances).
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The clock in use.
Clock& CurrentClock();

// Puts a clock in place (tests); null restores the system clock. The caller
// keeps ownership.
void SetClock(Clock* clock);

// A clock that moves only when told to: for tests. A test may move it while a
// thread of the program reads it.
class ManualClock : public Clock {
public:
    uint32_t Milliseconds() override { return static_cast<uint32_t>(micros_ / 1000); }
    int64_t Counter() override { return micros_; }
    int64_t CounterFrequency() override { return 1000000; }
    void Sleep(uint32_t milliseconds) override { Advance(milliseconds); }

    void Advance(uint32_t milliseconds) { micros_ += int64_t(milliseconds) * 1000; }
    void AdvanceMicroseconds(int64_t micros) { micros_ += micros; }

private:
    std::atomic<int64_t> micros_{0};
};
