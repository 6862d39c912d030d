// The system timer over the platform clock.

#include "timer.h"

#include "clock.h"
#include "enginechecks.h"

PERFTIMER* SystemTimer = nullptr;

// Takes the counter frequency and the first millisecond reading for GetElapsedSeconds. It also
// takes the cost of one counter read, as the difference of two back-to-back reads; StopProfiling
// subtracts this from every measurement.
PERFTIMER::PERFTIMER()
{
    Clock& clock = CurrentClock();
    Frequency = clock.CounterFrequency();
    int64_t a = clock.Counter();
    int64_t b = clock.Counter();
    CounterOverhead = b - a;
    LastTime = clock.Milliseconds();
}

PERFTIMER::~PERFTIMER() = default;

float PERFTIMER::GetElapsedSeconds()
{
    uint32_t now = CurrentClock().Milliseconds();
    // The difference of the two readings as signed 32-bit values, wrapping as
    // the counter does.
    int32_t delta = static_cast<int32_t>(now - LastTime);
    LastTime = now;
    // Example: LastTime 4294967000 and now 200 give a difference of 496, so 0.496 seconds across
    // the wrap.
    return static_cast<float>(delta) / 1000.0f;
}

// Every slot, used or not, keeps its ticks as Seconds before being cleared. With the count at 0,
// the next StartProfiling calls hand out ids from 0 again, so ids from before the reset may name a
// different item.
void PERFTIMER::ResetProfiling()
{
    NumProfileItems = 0;
    for (PROFILINGDATA& item : ProfileItems) {
        item.Seconds = static_cast<double>(item.Ticks) / static_cast<double>(Frequency);
        item.Name.clear();
        item.Ticks = 0;
        item.CurrentlyProfiling = 0;
    }
}

// Items are found by name in order, and an unknown name takes the next slot. An item that is
// already running is reported, then its start is taken again.
int32_t PERFTIMER::StartProfiling(const String& name)
{
    int32_t id = -1;
    for (int32_t i = 0; i < NumProfileItems; ++i)
        if (ProfileItems[i].Name == name) {
            id = i;
            break;
        }
    if (id < 0) {
        if (NumProfileItems == MAX_PROFILE_ITEMS)
            return -1;
        id = NumProfileItems++;
        ProfileItems[id].Name = name;
        ProfileItems[id].Ticks = 0;
        ProfileItems[id].CurrentlyProfiling = 0;
    }
    PROFILINGDATA& item = ProfileItems[id];
    if (item.CurrentlyProfiling)
        BKERRORSTRING("State is already being profiled!", "name", name);
    item.CurrentlyProfiling = 1;
    item.StartCount = CurrentClock().Counter();
    return id;
}

void PERFTIMER::StopProfiling(int32_t id)
{
    // The counter is read before the checks, so their time is not measured.
    CounterNow = CurrentClock().Counter();
    BKASSERT_TEXT(id >= 0 && id < NumProfileItems, "id >= 0 && id < NumProfileItems");
    if (id < 0 || id >= NumProfileItems)
        return;  // only while another report is running
    PROFILINGDATA& item = ProfileItems[id];
    BKASSERT_TEXT(item.CurrentlyProfiling == 1, "ProfileItem[i].CurrentlyProfiling == 1");
    item.Ticks += CounterNow - item.StartCount - CounterOverhead;
    item.CurrentlyProfiling = 0;
}

bool PERFTIMER::IsBeingProfiled(const String& name) const
{
    for (int32_t i = 0; i < NumProfileItems; ++i)
        if (ProfileItems[i].Name == name)
            return ProfileItems[i].CurrentlyProfiling != 0;
    return false;
}

const PROFILINGDATA& PERFTIMER::GetProfileItem(int32_t id) const
{
    BKASSERT_TEXT(id >= 0 && id < NumProfileItems, "id >= 0 && id < NumProfileItems");
    if (id < 0 || id >= NumProfileItems)
        return ProfileItems[0];  // only while another report is running
    return ProfileItems[id];
}
