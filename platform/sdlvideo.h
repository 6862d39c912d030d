#pragma once
// Starting SDL's video subsystem. A display that is busy for a moment (an X
// server still starting or at its client limit) must not stop a program, so
// the start is tried a few times with a short pause between the tries.

constexpr int SDL_VIDEO_TRIES = 6;
constexpr int SDL_VIDEO_RETRY_MS = 250;

// SDL_InitSubSystem(SDL_INIT_VIDEO) with the tries: true when the video
// subsystem runs (one more start to quit); SDL_GetError() tells why not.
bool StartSDLVideo();
