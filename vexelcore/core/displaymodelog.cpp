/*
 * Writes one log line, labelled by the caller, that compares the desktop mode with the mode the
 * render driver reports.
 */
#include "displaymodelog.h"

#include "desktopmode.h"
#include "engine.h"
#include "handle.h"
#include "logfile.h"
#include "messagebox.h"

String DisplayModeLine(const String& label, int desktopWidth, int desktopHeight, int desktopBits, int desktopRate,
                       int modeWidth, int modeHeight, int modeRate)
{
    // A refresh rate of 0 marks the windowed mode. Example: label START, desktop 1920x1080x32 at
    // 60 and driver 640x480 at rate 0 give "DISPLAY (START): 1920x1080x32 (60) - VEXELFX: 640x480
    // (0 / WINDOW)".
    return "DISPLAY (" + label + "): " + IntToString(desktopWidth) + "x" + IntToString(desktopHeight) + "x" +
           IntToString(desktopBits) + " (" + IntToString(desktopRate) + ") - VEXELFX: " + IntToString(modeWidth) + "x" +
           IntToString(modeHeight) + " (" + IntToString(modeRate) + " / " + (modeRate != 0 ? "FULLSCREEN" : "WINDOW") +
           ")\n";
}

void LogDisplayMode(const String& label)
{
    // Without an open log nothing is written; the user is told in a message box instead.
    if (!BKLog) {
        ShowMessageBox("No LOG, yet.", "Log file hasn't been opened, yet!");
        return;
    }
    // The desktop as the system gives it now; the values read at start without a display.
    int width = DesktopWidth, height = DesktopHeight, bits = DesktopDepth, rate = DesktopRefreshRate;
    DesktopMode desktop;
    if (QueryCurrentDisplayMode(desktop)) {
        width = desktop.Width;
        height = desktop.Height;
        bits = desktop.BitsPerPixel;
        rate = desktop.RefreshRate;
    }
    // Through the handle's accessor, which asserts "x" before the binding.
    DRIVERMODE mode;
    RenderDriver->GetDisplayMode(&mode, -1);
    WriteLog(DisplayModeLine(label, width, height, bits, rate, static_cast<int>(mode.Width),
                             static_cast<int>(mode.Height), static_cast<int>(mode.RefreshRate)));
}
