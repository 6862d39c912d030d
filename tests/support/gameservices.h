#pragma once
// What an engine program creates before its engine, on a fresh sample game
// folder: the log beside the program, the game directory and localization, and
// the desktop mode the engine takes for full screen (1024x768, 32 bits, 60 Hz).
// Time is a manual clock that moves only when a test advances it.
// Also the recording driver's calls, filtered by their text.

#include <cstddef>
#include <string>
#include <vector>

#include "clock.h"

struct RecordedCall;

class TestGameServices {
public:
    // Writes the sample game to folder + "/Game" and starts the services; the
    // log logName is created in the program folder.
    void Start(const std::string& folder, const std::string& logName);
    // Deletes localization, game directory and log, and returns to the folder
    // the test started in.
    void Stop();

    std::string root;
    std::string program;
    ManualClock clock;

private:
    std::string previousFolder_;
};

// On started services: the engine on the render driver the test program names
// (its window titled `title`), the game database when asked and a world of
// size x size units. StopEngineWorld deletes them again, before the services stop.
void StartEngineWorld(const char* title, float size, bool database);
void StopEngineWorld();

// The engine binds its render driver once for the process and never lets it
// go, while a test program starts an engine per test: after a test's engine is
// deleted the binding is forgotten, so that the next engine binds the same
// driver object again (both drivers open a new window on a later init).
void ForgetRenderDriverBinding();

// The recorded driver calls whose text starts with prefix, from call `from` on.
std::vector<const RecordedCall*> RecordedCallsStartingWith(const std::string& prefix, size_t from = 0);
