#pragma once
// A sample game folder and a run of tileview in this process with a scripted
// keyboard (viewerscript.h) on a manual clock: only the frame cap's sleeps move
// it, so a frame reads as the engine's zero-reading frame time and the runs do
// not depend on the machine's speed.

#include <gtest/gtest.h>

#include <string>

#include "clock.h"
#include "scratchdir.h"
#include "viewerscript.h"

class TileViewFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    int RunTile(const std::string& tile, ViewerScriptInput* input) { return Run(tile, input); }

protected:
    // Runs tileview on the tile (path as given on the command line) with the second argument.
    int Run(const std::string& tile, ViewerScriptInput* input, const std::string& second = "-windowed");
    std::string LogText() const;
    // Writes a tile file into the game's tile folder.
    void WriteTile(const std::string& name, const std::string& text) const;

    ManualClock clock;
    ScratchDir dir;
    std::string root;
    std::string program;
    std::string previousFolder;
};
