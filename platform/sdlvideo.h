#pragma once
// Starting SDL's video subsystem. A display that is busy for a moment (an X
// server still starting or at its client limit) must not stop a program, so
// the start is tried a few times with a short pause between the tries.
//
// When no display opens, SDL goes on with a driver that shows no window
// ("offscreen"): a program would then run unseen, for good. Such a driver is
// taken only when the user names it in SDL_VIDEODRIVER; otherwise the start
// fails, and SDL_GetError() says that no display could be opened and why.

#include <string>

constexpr int SDL_VIDEO_TRIES = 6;
constexpr int SDL_VIDEO_RETRY_MS = 250;

// SDL_InitSubSystem(SDL_INIT_VIDEO) with the tries: true when the video
// subsystem runs (one more start to quit); SDL_GetError() tells why not. An X
// display that goes away from then on ends the program (see displaylost.h).
bool StartSDLVideo();

// Whether SDL's video driver of that name shows windows.
bool VideoDriverShowsWindows(const std::string& driver);
// Whether a comma-separated list of driver names (SDL_VIDEODRIVER's value, as
// SDL reads it) names the driver, in any case.
bool VideoDriverNamed(const std::string& driver, const std::string& list);
