#pragma once
// The system timer: wall time in milliseconds and named profile items on the
// high-resolution counter. One object behind the global SystemTimer.

#include <cstdint>

#include "bkstring.h"

constexpr int MAX_PROFILE_ITEMS = 32;

struct PROFILINGDATA {
    String Name;
    int64_t Ticks = 0;   // accumulated
    double Seconds = 0;  // Ticks / Frequency at the last reset
    uint8_t CurrentlyProfiling = 0;
    int64_t StartCount = 0;
};

class PERFTIMER {
public:
    PERFTIMER();
    ~PERFTIMER();
    PERFTIMER(const PERFTIMER&) = delete;
    PERFTIMER& operator=(const PERFTIMER&) = delete;

    // Seconds since the last reading (signed); the reading becomes the last.
    float GetElapsedSeconds();
    void ResetProfiling();
    // Index of the item, -1 when all 32 are taken.
    int32_t StartProfiling(const String& name);
    void StopProfiling(int32_t id);
    bool IsBeingProfiled(const String& name) const;
    int32_t GetNumProfileItems() const { return NumProfileItems; }
    const PROFILINGDATA& GetProfileItem(int32_t id) const;

private:
    uint32_t LastTime;
    int64_t Frequency;
    int64_t CounterOverhead;
    int64_t CounterNow = 0;
    int32_t NumProfileItems = 0;
    PROFILINGDATA ProfileItems[MAX_PROFILE_ITEMS];
};

extern PERFTIMER* SystemTimer;
