/*
 * Sets up and tears down the engine's global services around a test. Start writes a sample game,
 * sets the manual clock and creates the log, directory and localization objects. Stop deletes them
 * and restores the starting folder and clock. StartEngineWorld and StopEngineWorld do the same for
 * the engine, world and database.
 */
#include "gameservices.h"

#include <filesystem>

#include "engine.h"
#include "gamedbs.h"
#include "handle.h"
#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "recordlog.h"
#include "samplegame.h"
#include "world.h"

void TestGameServices::Start(const std::string& folder, const std::string& logName)
{
    SetClock(&clock);
    previousFolder_ = std::filesystem::current_path().string();
    root = folder + "/Game";
    program = WriteSampleGame(root);
    // The log is created while the program folder is current; the current folder then moves to the
    // game root before the directory object is made.
    std::filesystem::current_path(program);
    BKLog = new LogFile(logName);
    std::filesystem::current_path(root);
    BKDir = new BrakkonDirectory();
    BKLocalize = new LocalizationEngine();
    DesktopWidth = 1024;
    DesktopHeight = 768;
    DesktopDepth = 32;
    DesktopRefreshRate = 60;
    rendrv_record_clear();
}

void TestGameServices::Stop()
{
    delete BKLocalize;
    BKLocalize = nullptr;
    delete BKDir;
    BKDir = nullptr;
    delete BKLog;
    BKLog = nullptr;
    ForgetRenderDriverBinding();
    std::filesystem::current_path(previousFolder_);
    SetClock(nullptr);
}

void StartEngineWorld(const char* title, float size, bool database)
{
    if (database)
        BKValue = new GameDatabase();
    StartRenderEngine(nullptr, 0, title, STARTUP_NORMAL);
    BKWorld = new BK3DWORLD(size, size);
}

void StopEngineWorld()
{
    delete BKWorld;
    BKWorld = nullptr;
    delete BKRender;
    BKRender = nullptr;
    delete BKValue;
    BKValue = nullptr;
}

void ForgetRenderDriverBinding() { RenderDriver = DriverHandle<RenderDriverInterface>{}; }

std::vector<const RecordedCall*> RecordedCallsStartingWith(const std::string& prefix, size_t from)
{
    std::vector<const RecordedCall*> out;
    for (size_t i = from; i < rendrv_record_count(); ++i) {
        const RecordedCall* c = rendrv_record_call(i);
        // rfind from position 0 finds the prefix only at the start of the text, so this is a
        // starts-with test.
        if (std::string(c->Text).rfind(prefix, 0) == 0)
            out.push_back(c);
    }
    return out;
}
