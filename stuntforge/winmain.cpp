// stuntforge's entry: the services the program creates itself, the GUI
// manager that runs the page, the message loop and the shutdown.
#include <filesystem>
#include <system_error>

#include "brakkongui.h"
#include "controlinterface.h"
#include "engine.h"
#include "engineprogram.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "gametimer.h"
#include "locengine.h"
#include "logfile.h"
#include "messagepump.h"
#include "path.h"
#include "stringop.h"
#include "stunt.h"
#include "stuntsets.h"
#include "timer.h"
#include "world.h"

String StartTile = "minijump.bfl";

namespace {

constexpr const char* SOURCE_NAME = "winmain";
constexpr const char* NO_ROOT_TEXT =
    "Unable to locate Brakkon installation directory! Make sure you only load BFL files located inside of this "
    "directory!";

void ChangeFolder(const String& folder)
{
    std::error_code ignored;
    std::filesystem::current_path(folder, ignored);
}

// The loop: window messages first; a frame of the manager whenever none waits.
// Closing the window with unsaved changes asks first, as Escape does.
void RunStuntForgeLoop(BrakkonGUI* gui)
{
    for (;;) {
        if (!PumpMessages()) {
            if (!StuntsInfo.Modified)
                return;
            ResetQuitMessage();
            if (!gui->GetOpenDialog())
                RequestStuntForgeQuit();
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
    delete service;
    service = nullptr;
}

}  // namespace

int StuntForgeMain(int argc, char** argv, StuntForgeDevices devices)
{
    ReadDesktopMode();
    ChangeFolder(GetProgramFolder(argc > 0 ? argv[0] : ""));
    BKLog = new LogFile(STUNTFORGE_LOG);
    BKLog->WriteToLog("-- Stuntforge Logfile --\n\n");
    ChangeFolder("..");
    ChangeFolder("..");
    if (!std::filesystem::exists("brknpath.ini"))
        ErrorMessage(NO_ROOT_TEXT, SOURCE_NAME, __LINE__);
    BKDir = new BrakkonDirectory();
    if (argc > 1)
        StartTile = ReplaceChar(argv[1], '\\', '/');
    BKLocalize = new LocalizationEngine();
    BKValue = new GameDatabase();
    SystemTimer = nullptr;
    BKControl = nullptr;
    BKRender = nullptr;
    BKWorld = nullptr;

    GUIDevices.Input = devices.Input;
    GUIDevices.Sound = devices.Sound;
    auto* gui = new BrakkonGUI(nullptr, 0, STUNTFORGE_TITLE, BKDir->GetRootDirectory() + STUNTFORGE_PAGE,
                               ProcessStuntPage, InitStuntPage);
    if (!(argc >= 3 && String(argv[2]) == "-windowed"))
        BKRender->ToggleFullscreen();

    RunStuntForgeLoop(gui);

    DeleteService(gui);
    StuntGUI = nullptr;
    GUIDevices = GUIDeviceFactories{};
    DeleteService(BKValue);
    DeleteService(BKLocalize);
    DeleteService(BKDir);
    DeleteService(BKLog);
    return 1;
}
