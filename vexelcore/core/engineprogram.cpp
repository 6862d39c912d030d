#include "engineprogram.h"

#include <filesystem>

#include "desktopmode.h"
#include "engine.h"
#include "filename.h"
#include "messagepump.h"
#include "stringop.h"

void ReadDesktopMode()
{
    DesktopMode mode;
    if (!QueryDesktopMode(mode))
        return;
    DesktopWidth = mode.Width;
    DesktopHeight = mode.Height;
    DesktopRefreshRate = mode.RefreshRate;
    DesktopDepth = mode.BitsPerPixel;
    if (DesktopDepth < 32)
        DesktopDepth = 32;  // 24-bit colour is reported without its padding byte
}

String GetProgramFolder(const String& argument0)
{
    String folder = GetPathFromFileName(ReplaceChar(argument0, '\\', '/'));
    if (!folder.empty())
        return folder;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "./";
    return exe.parent_path().string() + "/";
}

void RunEngineMessageLoop(bool (*frame)())
{
    while (PumpMessages()) {
        if (BKRender && !frame())
            return;
    }
}
