#include "desktopmode.h"

#include <SDL.h>

#include "sdlvideo.h"

bool QueryDesktopMode(DesktopMode& mode)
{
    if (!StartSDLVideo())
        return false;
    SDL_DisplayMode display;
    const bool read = SDL_GetDesktopDisplayMode(0, &display) == 0;
    if (read) {
        mode.Width = display.w;
        mode.Height = display.h;
        mode.RefreshRate = display.refresh_rate;
        mode.BitsPerPixel = static_cast<int32_t>(SDL_BITSPERPIXEL(display.format));
    }
    // The video subsystem stays up for the window that follows: started a
    // second time, it connects to the display all over again.
    return read;
}

bool QueryCurrentDisplayMode(DesktopMode& mode)
{
    SDL_DisplayMode display;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetCurrentDisplayMode(0, &display) != 0)
        return false;
    mode.Width = display.w;
    mode.Height = display.h;
    mode.RefreshRate = display.refresh_rate;
    mode.BitsPerPixel = static_cast<int32_t>(SDL_BITSPERPIXEL(display.format));
    return true;
}
