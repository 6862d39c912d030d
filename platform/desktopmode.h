#pragma once
// The desktop's display mode, read before the engine opens its window.

#include <cstdint>

struct DesktopMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t RefreshRate = 0;
    int32_t BitsPerPixel = 0;  // as the display reports it (24 for 32-bit colour with a padding byte)
};

// false when there is no display to ask; mode is then untouched. SDL's video
// subsystem is left started for the render driver's window.
bool QueryDesktopMode(DesktopMode& mode);

// The display's current mode while the video subsystem runs (a window is
// open); false otherwise, mode then untouched.
bool QueryCurrentDisplayMode(DesktopMode& mode);
