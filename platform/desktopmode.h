#pragma once
// The desktop's display mode, read before the engine opens its window.

#include <cstdint>

struct DesktopMode {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t RefreshRate = 0;
    int32_t BitsPerPixel = 0;  // as the display reports it (24 for 32-bit colour with a padding byte)
};

// false when there is no display to ask; mode is then untouched. With
// whileVideoRuns the display is asked only while a window system is already
// open (the engine's window), never started for the question.
bool QueryDesktopMode(DesktopMode& mode, bool whileVideoRuns = false);
