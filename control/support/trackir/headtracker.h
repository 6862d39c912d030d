#pragma once
// The head tracker: registers the program's window and profile with the
// tracker software through its client library (npclient.h), asks for two
// data fields and keeps the two values of the newest frame. The values stay
// valid for up to 30 polls without a new frame.

#include <cstdint>

constexpr uint32_t HEADTRACKER_MAX_STALE_POLLS = 30;

class HeadTracker {
public:
    // StartHeadTracker: every failure leaves the tracker unavailable.
    explicit HeadTracker(void* window);
    uint8_t IsHeadTrackerAvailable() const { return Available; }
    uint8_t PollHeadTracker();
    float GetTrackerValue1() const;
    float GetTrackerValue2() const;
    void StopHeadTracker();

private:
    uint8_t Available = 0;
    uint8_t HasData = 0;
    void* Window = nullptr;
    uint32_t LastFrame = 0;
    uint32_t StalePolls = 0;
    float TrackerValue2 = 0;
    float TrackerValue1 = 0;
};
