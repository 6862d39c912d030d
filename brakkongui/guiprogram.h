#pragma once
// The entry of a GUI program (the stunt and vegetation editors): the program
// creates the log, the game directory, localization and the game database
// itself; the GUI manager creates the timers, the engine, the controller and
// the sound engine and runs the page; the message loop renders a frame of the
// manager whenever no window message waits; the shutdown deletes in reverse.

#include "brakkongui.h"

struct GUIPROGRAM {
    const char* LogName = nullptr;    // opened in the program's folder
    const char* LogHeader = nullptr;  // the log's first text
    const char* Title = nullptr;      // the window title
    const char* PageFile = nullptr;   // below the game root, e.g. "/tools/plantforge/plantforge.bgf"
    GUIPageProcessFunction Process = nullptr;
    GUIPageInitFunction Init = nullptr;
    String* StartTile = nullptr;  // replaced by the first argument ('\' read as '/')
    // Closing the window while changes are unsaved asks first: RequestQuit
    // opens the question (once), whose answer may request the shutdown.
    bool (*HasUnsavedChanges)() = nullptr;
    void (*RequestQuit)() = nullptr;
    GUIDeviceFactories Devices;
};

// Runs the program; returns 1 after an orderly end. Fatal errors end the
// process through the reporters.
int RunGUIProgram(int argc, char** argv, const GUIPROGRAM& program);

// The manager of the running program (null outside RunGUIProgram).
extern BrakkonGUI* ProgramGUI;
