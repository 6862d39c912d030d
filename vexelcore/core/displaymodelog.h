#pragma once
// One log line about the display: the desktop's mode and the driver's current
// mode, under a label naming the moment ("DISPLAY (label): ...").

#include "bkstring.h"

// Without a log a message box says so instead.
void LogDisplayMode(const String& label);
// The line itself, from the desktop's width, height, bits per pixel and
// frequency and the driver mode's width, height and refresh rate.
String DisplayModeLine(const String& label, int desktopWidth, int desktopHeight, int desktopBits, int desktopRate,
                       int modeWidth, int modeHeight, int modeRate);
