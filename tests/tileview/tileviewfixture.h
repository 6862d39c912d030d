#pragma once
// A sample game folder and a run of tileview in this process with a scripted
// keyboard (viewerscript.h) on a manual clock: only the frame cap's sleeps (and
// a test's own advances) move it, so a frame reads as the cap's 10 ms and the
// runs do not depend on the machine's speed.

#include <cstdint>
#include <vector>

#include "clock.h"
#include "viewerfixture.h"

// A manual clock that keeps what it was asked to sleep.
class SleepRecordingClock : public ManualClock {
public:
    void Sleep(uint32_t milliseconds) override
    {
        Sleeps.push_back(milliseconds);
        ManualClock::Sleep(milliseconds);
    }
    std::vector<uint32_t> Sleeps;
};

class TileViewFixture : public ViewerFixture {
protected:
    TileViewFixture() : ViewerFixture("tileview") {}
    void SetUp() override;
    void TearDown() override;

public:
    int RunTile(const std::string& tile, ViewerScriptInput* input) { return Run(tile, input); }

protected:
    // Runs tileview on the tile (path as given on the command line) with the second argument.
    int Run(const std::string& tile, ViewerScriptInput* input, const std::string& second = "-windowed");
    // Writes a tile file into the game's tile folder.
    void WriteTile(const std::string& name, const std::string& text) const;

    SleepRecordingClock clock;
};
