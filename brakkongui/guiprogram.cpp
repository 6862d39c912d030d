/*
 * Runs a stand-alone GUI program around one page: RunGUIProgram creates the program's own services
 * into the globals, builds the manager that owns the page, runs the message loop and deletes the
 * services again. RunLoop renders a manager frame whenever PumpMessages reports no quit, and turns
 * a quit while changes are unsaved into a call to RequestQuit instead of leaving.
 */
#include "guiprogram.h"

#include "controlinterface.h"
#include "engine.h"
#include "engineprogram.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "locengine.h"
#include "logfile.h"
#include "messagepump.h"
#include "path.h"
#include "stringop.h"
#include "timer.h"
#include "world.h"

BrakkonGUI* ProgramGUI = nullptr;

namespace {

constexpr const char* SOURCE_NAME = BKSourceName(__FILE__);
constexpr const char* NO_ROOT_TEXT =
    "Unable to locate Brakkon installation directory! Make sure you only load BFL files located inside of this "
    "directory!";

void RunLoop(BrakkonGUI* gui, const GUIPROGRAM& program)
{
    for (;;) {
        if (!PumpMessages()) {
            // Without the callback, or with nothing unsaved, a quit ends the loop; otherwise the
            // quit is reset and the question opens only while no dialog is open, so it is not
            // opened twice.
            if (!program.HasUnsavedChanges || !program.HasUnsavedChanges())
                return;
            ResetQuitMessage();
            if (!gui->GetOpenDialog() && program.RequestQuit)
                program.RequestQuit();
            continue;
        }
        if (!BKRender)
            return;
        gui->RunFrame();
        if (gui->IsShutDownRequested())
            return;
    }
}

template <typename T>
void DeleteService(T*& service)
{
    // The global is set to null after the delete, so it never points at a freed service.
    delete service;
    service = nullptr;
}

}  // namespace

int RunGUIProgram(int argc, char** argv, const GUIPROGRAM& program)
{
    ReadDesktopMode();
    OpenLogAndGameRoot(GetProgramFolder(argc > 0 ? argv[0] : ""), program.LogName, program.LogHeader, NO_ROOT_TEXT,
                       SOURCE_NAME, __LINE__);
    BKDir = new BrakkonDirectory();
    if (argc > 1 && program.StartTile)
        *program.StartTile = ReplaceChar(argv[1], '\\', '/');
    BKLocalize = new LocalizationEngine();
    BKValue = new GameDatabase();
    SystemTimer = nullptr;
    // Cleared before the manager's constructor, which fills these globals itself.
    BKControl = nullptr;
    BKRender = nullptr;
    BKWorld = nullptr;

    GUIDevices = program.Devices;
    ProgramGUI = new BrakkonGUI(nullptr, 0, program.Title, BKDir->GetRootDirectory() + program.PageFile,
                                program.Process, program.Init);
    // Fullscreen unless the second argument is exactly -windowed; the first argument is the start
    // tile.
    if (!(argc >= 3 && String(argv[2]) == "-windowed"))
        BKRender->ToggleFullscreen();

    RunLoop(ProgramGUI, program);

    DeleteService(ProgramGUI);
    GUIDevices = GUIDeviceFactories{};
    DeleteService(BKValue);
    DeleteService(BKLocalize);
    DeleteService(BKDir);
    DeleteService(BKLog);
    return 1;
}
