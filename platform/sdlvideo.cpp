#include "sdlvideo.h"

#include "displaylost.h"

#include <SDL.h>

#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

// SDL's video drivers that show no window: SDL falls back on the first when no
// display opens; the others it takes only when named.
const char* const WINDOWLESS_VIDEO_DRIVERS[] = {"offscreen", "dummy", "evdev"};
const char* const USER_VIDEO_DRIVERS = "SDL_VIDEODRIVER";
const char* const X11_VIDEO_DRIVER = "x11";

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// What SDL says when asked for its X11 driver alone: its own reason for not
// taking it. The subsystem is not running when this is called.
std::string X11Refusal()
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, X11_VIDEO_DRIVER);
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the display came up meanwhile
    else
        reason = SDL_GetError();
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return reason;
}

// A start that SDL made on a windowless driver the user did not ask for is
// taken back; false then, with the reason as SDL's error.
bool KeepStartedVideo()
{
    const char* started = SDL_GetCurrentVideoDriver();
    const char* named = std::getenv(USER_VIDEO_DRIVERS);
    if (!started || VideoDriverShowsWindows(started) || VideoDriverNamed(started, named ? named : ""))
        return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const std::string refusal = X11Refusal();
    const std::string reason = NoDisplayReason(std::getenv("DISPLAY"), refusal.empty() ? "" : "SDL: " + refusal);
    SDL_SetError("%s", reason.c_str());
    return false;
}

}  // namespace

bool VideoDriverShowsWindows(const std::string& driver)
{
    return std::none_of(std::begin(WINDOWLESS_VIDEO_DRIVERS), std::end(WINDOWLESS_VIDEO_DRIVERS),
                        [&](const char* windowless) { return SameName(driver, windowless); });
}

bool VideoDriverNamed(const std::string& driver, const std::string& list)
{
    std::istringstream names(list);
    std::string name;
    while (std::getline(names, name, ','))
        if (SameName(name, driver))
            return true;
    return false;
}

bool StartSDLVideo()
{
    EndWhenTheDisplayIsLost();
    for (int i = 0; i < SDL_VIDEO_TRIES; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(SDL_VIDEO_RETRY_MS * i));  // the real wait
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return KeepStartedVideo();
    }
    return false;
}
