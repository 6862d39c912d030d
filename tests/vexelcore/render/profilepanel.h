#pragma once
// What the profiling panel tests draw: two profiler records, "Draw" at 20 and
// "Update" at 5 (million cycles per frame), and a world of 240 x 240, which has
// five sectors, holding two dynamic objects.

#include "profile.h"
#include "vexelcore/scene/testobject.h"
#include "world.h"

inline const char* PanelRecordName(uintptr_t address) { return address - ProfileCodeBase() == 100 ? "Draw" : "Update"; }

inline void MakePanelRecords()
{
    SetProfileNameLookup(PanelRecordName);
    FUNCTIONPROFILE* draw = GetProfilingData(ProfileCodeBase() + 100);
    FUNCTIONPROFILE* update = GetProfilingData(ProfileCodeBase() + 200);
    ResetProfileStats();
    draw->Ticks = 200000;
    update->Ticks = 50000;
    UpdateProfileStats(0);
    SetProfileNameLookup(nullptr);
}

inline void MakePanelWorld()
{
    BKWorld = new BK3DWORLD(240, 240);
    for (const char* name : {"panelcar", "panelball"})
        new TestObject(name, 0);  // the world owns it
}

inline void DeletePanelWorld()
{
    delete BKWorld;
    BKWorld = nullptr;
}
