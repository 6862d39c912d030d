#include "engineprogram.h"

#include <SDL.h>

#include <filesystem>

#include "engine.h"
#include "filename.h"
#include "messagepump.h"
#include "sdlvideo.h"
#include "stringop.h"

void ReadDesktopMode()
{
    if (!StartSDLVideo())
        return;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        DesktopWidth = mode.w;
        DesktopHeight = mode.h;
        DesktopRefreshRate = mode.refresh_rate;
        DesktopDepth = static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
        if (DesktopDepth < 32)
            DesktopDepth = 32;  // 24-bit colour is reported without its padding byte
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
