#include "sdlvideo.h"

#include <SDL.h>

#include <chrono>
#include <thread>

bool StartSDLVideo()
{
    for (int i = 0; i < SDL_VIDEO_TRIES; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(SDL_VIDEO_RETRY_MS * i));  // the real wait
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
    }
    return false;
}
