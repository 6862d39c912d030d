/*
 * Shared start-up, loop, frame and teardown steps of engine programs. ReadDesktopMode fills the
 * desktop globals that the engine's constructor copies, and GetProgramFolder plus
 * OpenLogAndGameRoot place the log and move into the game root. CreateGameServices builds the
 * global services and DeleteEngineServices removes them in reverse order, deleting the engine
 * first. RunEngineMessageLoop calls a frame function between window messages, and DrawWorldFrame
 * is one complete frame of that kind.
 */
#include "engineprogram.h"

#include <filesystem>

#include "desktopmode.h"
#include "engine.h"
#include "fatalerror.h"
#include "filename.h"
#include "gamedbs.h"
#include "gametimer.h"
#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "messagepump.h"
#include "stringop.h"
#include "timer.h"
#include "world.h"

void ReadDesktopMode()
{
    DesktopMode mode;
    // When the query fails, the engine's defaults (640x480, 32 bits) stay in place.
    if (!QueryDesktopMode(mode))
        return;
    DesktopWidth = mode.Width;
    DesktopHeight = mode.Height;
    DesktopRefreshRate = mode.RefreshRate > 0 ? mode.RefreshRate : DEFAULT_DESKTOP_REFRESH_RATE;
    DesktopDepth = mode.BitsPerPixel;
    // A reported 16 or 24 bits becomes 32; deeper modes are kept as reported.
    if (DesktopDepth < 32)
        DesktopDepth = 32;  // 24-bit colour is reported without its padding byte
}

String GetProgramFolder(const String& argument0)
{
    // For "C:\\game\\bin\\run.exe" this gives the part before the file name, with forward slashes;
    // for a bare "run.exe" it is empty.
    String folder = GetPathFromFileName(ReplaceChar(argument0, '\\', '/'));
    if (!folder.empty())
        return folder;
    std::error_code error;
    // This fallback works only where /proc/self/exe exists; otherwise the result is "./".
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return exe.parent_path().string() + "/";
}

void RunEngineMessageLoop(bool (*frame)())
{
    while (PumpMessages()) {
        // frame() is only called while an engine exists, and a false answer ends the loop even
        // when messages are still pending.
        if (BKRender && !frame())
            return;
    }
}

namespace {

const char* const GAME_PATH_FILE = "brknpath.ini";

// A folder change that fails does not end the start: the look for brknpath.ini
// decides. Its reason is added to the lines that report why, when it does.
void ChangeFolder(const String& folder, String& reasons)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        reasons += "\nCouldn't change into the folder '" + folder + "': " + error.message();
}

}  // namespace

void OpenLogAndGameRoot(const String& programFolder, const String& logName, const String& titleLine,
                        const String& noRootText, const String& source, int noRootLine)
{
    String reasons;
    ChangeFolder(programFolder, reasons);
    // The log is created right after the first change, so it lands in the program folder when that
    // change succeeded.
    BKLog = new LogFile(logName);
    if (BKLog)
        BKLog->WriteToLog(titleLine);
    // The game root is taken to be two levels above the program folder.
    ChangeFolder("..", reasons);
    ChangeFolder("..", reasons);
    std::error_code error;
    if (std::filesystem::exists(GAME_PATH_FILE, error))
        return;
    if (error)
        reasons += String("\nCouldn't check '") + GAME_PATH_FILE + "': " + error.message();
    ErrorMessage(noRootText + reasons, source, noRootLine);
}

void CreateGameServices()
{
    BKDir = new BrakkonDirectory();
    BKLocalize = new LocalizationEngine();
    BKValue = new GameDatabase();
    SystemTimer = new PERFTIMER();
    GameTimer = new GAMETIMER();
}

namespace {

template <typename T>
void DeleteService(T*& service)
{
    delete service;
    service = nullptr;
}

}  // namespace

void DeleteEngineServices()
{
    // The engine goes first, then the remaining services in the exact reverse of
    // CreateGameServices' order, and BKLog last.
    DeleteService(BKRender);
    DeleteService(GameTimer);
    DeleteService(SystemTimer);
    DeleteService(BKValue);
    DeleteService(BKLocalize);
    DeleteService(BKDir);
    DeleteService(BKLog);
}

void DrawWorldFrame(void (*overlays)())
{
    constexpr uint32_t BACKDROP_COLOR = 0x000001;  // almost black: 0 would be the engine's default colour
    BKRender->OpenScene();
    // The backdrop spans Width2D by 480 in 2D coordinates, which covers the whole 2D screen before
    // the sky and world are drawn on top.
    BKRender->RenderBBM("colwhite.tga", 1, 0, 0, BKRender->CurrVMode->Width2D, 480.0f, 1.0f, 0, BACKDROP_COLOR);
    BKRender->RenderSkyBox();
    BKWorld->RenderWorld();
    if (overlays)
        overlays();
    BKRender->FinishScene();
    // UpdateFrameTime comes after FinishScene because it asserts that no scene is in progress; the
    // video mode is read only after the frame is presented.
    BKRender->UpdateFrameTime();
    BKRender->PresentFrame();
    BKRender->GetVideoMode();
}
