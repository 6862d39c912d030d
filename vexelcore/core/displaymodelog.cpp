#include "displaymodelog.h"

#include "engine.h"
#include "enginechecks.h"
#include "handle.h"
#include "logfile.h"
#include "messagebox.h"

String DisplayModeLine(const String& label, int desktopWidth, int desktopHeight, int desktopBits, int desktopRate,
                       int modeWidth, int modeHeight, int modeRate)
{
    return "DISPLAY (" + label + "): " + IntToString(desktopWidth) + "x" + IntToString(desktopHeight) + "x" +
           IntToString(desktopBits) + " (" + IntToString(desktopRate) + ") - VEXELFX: " + IntToString(modeWidth) + "x" +
           IntToString(modeHeight) + " (" + IntToString(modeRate) + " / " + (modeRate != 0 ? "FULLSCREEN" : "WINDOW") +
           ")\n";
}

void LogDisplayMode(const String& label)
{
    if (!BKLog) {
        ShowMessageBox("No LOG, yet.", "Log file hasn't been opened, yet!");
        return;
    }
    // The desktop as read at start.
    int width = DesktopWidth, height = DesktopHeight, bits = DesktopDepth, rate = DesktopRefreshRate;
    BKASSERT_TEXT(RenderDriver.IsSet(), "RenderDriver != NULL");
    DRIVERMODE mode;
    if (RenderDriver.IsSet())
        RenderDriver->GetDisplayMode(&mode, -1);
    WriteLog(DisplayModeLine(label, width, height, bits, rate, static_cast<int>(mode.Width),
                             static_cast<int>(mode.Height), static_cast<int>(mode.RefreshRate)));
}
