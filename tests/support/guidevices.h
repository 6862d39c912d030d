#pragma once
// The GUI manager's devices in tests: a scripted input device, kept in Input
// while the manager runs, and the null sound device; message boxes go to
// standard error instead of waiting for a click.

#include "scriptedinput.h"

class GUITestDevices {
public:
    static ScriptedInputDevice* Input;

protected:
    static void InstallDevices();
    static void RemoveDevices();
    // Moves the mouse to the screen point (x, y).
    static void MoveMouseTo(int x, int y);
    static void SetLeftButton(bool down);
    static void SetRightButton(bool down);
};
