#pragma once
// Pieces every engine program's entry shares: the desktop's display mode that
// the engine reads at start, the program's own folder (where its log goes and
// from which the game root is found two folders up), and the message loop that
// renders a frame whenever no window message is waiting.

#include "bkstring.h"

// Reads the desktop's size, refresh rate and colour depth into DesktopWidth,
// DesktopHeight, DesktopRefreshRate and DesktopDepth. Without a display the
// engine's defaults stay.
void ReadDesktopMode();

// The folder of the program file: the folder part of the program's first
// argument ('\\' read as '/'), or, when that names no folder (the program was
// found through the search path), the folder of the running executable.
String GetProgramFolder(const String& argument0);

// Runs the message loop: pending window messages go to the window callback;
// when none is waiting and the engine exists, frame() draws one frame. Ends
// when the quit message was posted or frame() answers false.
void RunEngineMessageLoop(bool (*frame)());
