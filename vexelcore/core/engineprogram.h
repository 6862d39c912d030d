#pragma once
// Pieces every engine program's entry shares: the desktop's display mode that
// the engine reads at start, the program's own folder (where its log goes and
// from which the game root is found two folders up), and the message loop that
// renders a frame whenever no window message is waiting.

#include "bkstring.h"

// Reads the desktop's size, refresh rate and colour depth into DesktopWidth,
// DesktopHeight, DesktopRefreshRate and DesktopDepth. Without a display the
// engine's defaults stay; a desktop that reports no refresh rate gets the
// engine's default rate, so that full screen stays full screen.
void ReadDesktopMode();

// The folder of the program file: the folder part of the program's first
// argument ('\\' read as '/'), or, when that names no folder (the program was
// found through the search path), the folder of the running executable.
String GetProgramFolder(const String& argument0);

// Runs the message loop: pending window messages go to the window callback;
// when none is waiting and the engine exists, frame() draws one frame. Ends
// when the quit message was posted or frame() answers false.
void RunEngineMessageLoop(bool (*frame)());

// The start every engine program shares: changes into the program folder,
// creates BKLog there with the given file name and writes the title line; then
// changes two folders up to the game root, where "brknpath.ini" must lie. When
// it is not found there: the fatal report with the given text, source name and
// line, followed on lines of their own by the reasons of folder changes that
// failed and of a look at the file that failed ("Couldn't check 'brknpath.ini':
// Too many levels of symbolic links"). A failed change alone does not stop the
// start.
void OpenLogAndGameRoot(const String& programFolder, const String& logName, const String& titleLine,
                        const String& noRootText, const String& source, int noRootLine);

// Creates BKDir, BKLocalize, BKValue, the high-resolution timer and the game
// timer, in this order.
void CreateGameServices();

// Deletes BKRender, the game timer, the high-resolution timer, BKValue,
// BKLocalize, BKDir and BKLog in this order, each global set to null after its
// deletion; a null one is skipped.
void DeleteEngineServices();

// One frame of a viewer: opens the scene, draws the almost black backdrop, the
// sky box, BKWorld and then the overlays (inside the open scene), finishes the
// scene, takes the frame time, presents the frame and re-reads the video mode.
void DrawWorldFrame(void (*overlays)());
