#pragma once
// The game a bench program runs on: the sample game written into a folder of
// its own below the temporary folder (removed when the program ends), the
// services started on the recording driver, and a world of the given size.
// Returns the game's root folder.

#include "benchfolder.h"
#include "engine.h"
#include "gamedbs.h"
#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "samplegame.h"
#include "world.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string StartBenchGame(const std::string& name, const char* recordDriver, float worldSize)
{
    setenv("BRAKKON_RENDER_DRIVER", recordDriver, 1);
    const std::string root = BenchFolder(name) + "/Game";
    const std::string program = WriteSampleGame(root);
    std::filesystem::current_path(program);
    BKLog = new LogFile((name + ".log").c_str());
    std::filesystem::current_path(root);
    BKDir = new BrakkonDirectory();
    BKLocalize = new LocalizationEngine();
    BKValue = new GameDatabase();
    StartRenderEngine(nullptr, 0, name.c_str(), STARTUP_NORMAL);
    BKWorld = new BK3DWORLD(worldSize, worldSize);
    return root;
}
