/*
 * Connects to the head tracker software through the npclient wrappers. The constructor loads the
 * client library from the configured folder, registers the window, reads the version, requests the
 * data fields and profile, stops the cursor and starts transmission; the tracker counts as
 * available only if every step succeeds. PollHeadTracker reads one record per call and keeps the
 * two floats of each new frame. StopHeadTracker ends transmission only for an available tracker,
 * but it always unloads the library.
 */
#include "headtracker.h"

#include "logfile.h"
#include "npclient.h"

#include <cstring>

HeadTracker::HeadTracker(void* window) : Window(window)
{
    WriteLog("Scanning for Natural Point TrackIR... ");
    String folder;
    String problem;
    if (!GetNPClientPath(folder) || LoadNPClient(folder, problem) != NP_OK) {
        WriteLog("TrackIR not installed!\n");
        if (!problem.empty())
            WriteLog(problem + "\n");
        return;
    }
    if (NP_RegisterWindowHandle(Window) != 0) {
        WriteLog("Error registering window handle!\n");
        return;
    }
    uint16_t version = 0;
    if (NP_QueryVersion(&version) != 0) {
        WriteLog("Probably wrong software version!\n");
        return;
    }
    WriteLog("Natural Point software version ");
    // The high byte is logged before the low byte, so version 0x0502 logs as 5.2.
    WriteLogNumber(version >> 8);
    WriteLog(".");
    WriteLogNumber(version & 0xFF);
    WriteLog("... ");
    NP_RequestData(NPCLIENT_DATA_FIELDS);
    NP_RegisterProgramProfileID(NPCLIENT_PROFILE_ID);
    if (NP_StopCursor() != 0) {
        WriteLog("Error stopping cursor!\n");
        return;
    }
    if (NP_StartDataTransmission() != 0) {
        WriteLog("Error starting data transmission!\n");
        return;
    }
    WriteLog("TrackIR available!\n");
    Available = 1;
}

uint8_t HeadTracker::PollHeadTracker()
{
    uint8_t record[NPCLIENT_DATA_RECORD] = {};
    const int r = NP_GetData(record);
    // A failure code from the library, or 4 when NP_GetData is unbound, is returned cut to its low
    // byte.
    if (r != 0)
        return static_cast<uint8_t>(r);
    uint16_t status, frame;
    std::memcpy(&status, record, 2);
    std::memcpy(&frame, record + 2, 2);
    if (status != 0) {
        HasData = 0;
        return NP_NO_NEW_DATA;
    }
    HasData = 1;
    // A frame numbered 0 as the first frame matches LastFrame's start value, so it counts as
    // stale. After 31 stale polls in a row, the getters answer 0.
    if (frame != LastFrame) {
        std::memcpy(&TrackerValue1, record + 12, 4);
        std::memcpy(&TrackerValue2, record + 16, 4);
        LastFrame = frame;
        StalePolls = 0;
        return NP_OK;
    }
    ++StalePolls;
    return NP_NO_NEW_DATA;
}

float HeadTracker::GetTrackerValue1() const
{
    return HasData == 1 && StalePolls <= HEADTRACKER_MAX_STALE_POLLS ? TrackerValue1 : 0.0f;
}

float HeadTracker::GetTrackerValue2() const
{
    return HasData == 1 && StalePolls <= HEADTRACKER_MAX_STALE_POLLS ? TrackerValue2 : 0.0f;
}

void HeadTracker::StopHeadTracker()
{
    if (Available == 1) {
        NP_StopDataTransmission();
        NP_UnregisterWindowHandle();
    }
    UnloadNPClient();
    Available = 0;
    WriteLog("TrackIR interface shut down\n");
}
