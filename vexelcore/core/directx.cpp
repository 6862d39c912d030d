// Display modes: the engine's copy of the current mode, the configured
// full-screen mode, switching between full screen and the 640 x 480 window, and
// the mode list of the driver.

#include <cmath>
#include <cstdint>

#include "engine.h"
#include "enginechecks.h"
#include "logfile.h"
#include "messagebox.h"

static int16_t DisplayDriverCount = 0;
static DDRAWDRIVER DDrawDriver;

// A mode size or rate as the driver takes it: rounded toward zero; a value that
// is negative or not a number asks for 0.
static uint32_t ToDriverValue(float v)
{
    if (!(v > 0))
        return 0;
    if (v >= 4294967295.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

static DRIVERMODE CurrentDriverMode()
{
    DRIVERMODE mode;
    RenderDriver->GetDisplayMode(&mode, -1);
    return mode;
}

void RenderEngine::StartDisplay()
{
    WriteLog("Starting DirectDraw...\n");
    WindowActive = 1;
    DisplayDriverCount = 0;
    DisplayDriver = -1;
    Fullscreen = 0;
    FullscreenBeforeDeactivation = 0;
    SetDepthRange(0, 0);
    ModelFolderKey = "EDITOR";
    TextureFolderKey = "TEXTURES";
}

void RenderEngine::ShutdownDevice()
{
    WriteLog("Shut down DirectX...\n");
    ShowMouseCursor();
    WriteLog("DirectX shut down\n\n");
}

// Asks the driver for the configured mode. The engine's mode, the screen format
// and the gamma ramp follow only when the driver accepted it; the answer is
// returned.
bool RenderEngine::ApplyVideoMode()
{
    DRIVERMODE request;
    request.Width = ToDriverValue(ConfiguredMode.Width);
    request.Height = ToDriverValue(ConfiguredMode.Height);
    request.RefreshRate = ToDriverValue(ConfiguredMode.RefreshRate);
    if (!RenderDriver->SetDisplayMode(&request))
        return false;
    CurrVMode->Width = static_cast<float>(request.Width);
    CurrVMode->Height = static_cast<float>(request.Height);
    CurrVMode->RefreshRate = static_cast<float>(request.RefreshRate);
    Fullscreen = 1;
    SetScreenFormat(ScreenFormat);
    DisplayMode = *CurrVMode;
    SetGammaRamp();
    return true;
}

// Full screen to the window, or the window to the configured full-screen mode.
// Fullscreen records the mode the driver actually shows.
bool RenderEngine::ToggleFullscreen()
{
    DRIVERMODE curr = CurrentDriverMode();
    if (curr.RefreshRate != 0) {
        DRIVERMODE window;
        window.Width = static_cast<uint32_t>(WINDOW_WIDTH);
        window.Height = static_cast<uint32_t>(WINDOW_HEIGHT);
        window.RefreshRate = 0;
        if (!RenderDriver->SetDisplayMode(&window)) {
            WriteLog("Switching to the window was refused by the render driver\n");
            return true;
        }
        CurrVMode->Width = WINDOW_WIDTH;
        CurrVMode->Height = WINDOW_HEIGHT;
        CurrVMode->RefreshRate = 0;
        DisplayMode = *CurrVMode;
        Fullscreen = 0;
    } else if (!ApplyVideoMode()) {
        WriteLog("Switching to full screen was refused by the render driver\n");
        Fullscreen = 0;
    }
    return true;
}

VIDEOMODE* RenderEngine::QueryVideoMode()
{
    DRIVERMODE mode = CurrentDriverMode();
    CurrVMode->Width = static_cast<float>(mode.Width);
    CurrVMode->Height = static_cast<float>(mode.Height);
    CurrVMode->RefreshRate = static_cast<float>(mode.RefreshRate);
    CurrVMode->Depth = VIDEOMODE_DEPTH;
    DisplayMode = *CurrVMode;
    SetScreenFormat(ScreenFormat);
    return CurrVMode;
}

// Only a full-screen display needs to be left before a message box can show.
bool RenderEngine::NeedsDisplayReset()
{
    if (!RenderDriver.IsSet())
        return false;
    return CurrentDriverMode().RefreshRate != 0;
}

void RenderEngine::SetVideoMode(float width, float height, int32_t depth, float refreshRate)
{
    ConfiguredMode.Width = width;
    ConfiguredMode.Height = height;
    ConfiguredMode.Depth = depth;
    ConfiguredMode.RefreshRate = refreshRate;
}

void RenderEngine::SetDisplayDriver(int16_t /*index*/) { DisplayDriver = 0; }

void RenderEngine::SetViewCentre(float x, float y)
{
    ViewCentre[0] = x;
    ViewCentre[1] = y;
}

DDRAWDRIVER* EnumVideoModes()
{
    DRIVERMODE mode;
    int32_t count = RenderDriver->GetDisplayMode(&mode, -1) - 1;
    if (count < 0)
        count = 0;
    if (count > MAX_VIDEOMODES)
        count = MAX_VIDEOMODES;
    DDrawDriver.NumModes = static_cast<int16_t>(count);
    int16_t stored = 0;
    for (int32_t n = 1; n <= count; ++n) {
        RenderDriver->GetDisplayMode(&mode, n);
        bool seen = false;
        for (int16_t i = 0; i < stored && !seen; ++i) {
            const VIDEOMODE& m = DDrawDriver.Modes[i];
            seen = m.Width == static_cast<float>(mode.Width) && m.Height == static_cast<float>(mode.Height) &&
                   m.RefreshRate == static_cast<float>(mode.RefreshRate);
        }
        if (seen) {
            --DDrawDriver.NumModes;
            continue;
        }
        VIDEOMODE& m = DDrawDriver.Modes[stored++];
        m.Width = static_cast<float>(mode.Width);
        m.Height = static_cast<float>(mode.Height);
        m.RefreshRate = static_cast<float>(mode.RefreshRate);
        m.Depth = VIDEOMODE_DEPTH;
        m.ScaleX = m.ScaleY = 1.0f;
    }
    DDrawDriver.Depth = VIDEOMODE_DEPTH;
    return &DDrawDriver;
}

int16_t GetDisplayDriverCount() { return DisplayDriverCount; }

bool CheckPointer(const void* p)
{
    if (!p)
        BKERROR("Null Pointer passed!");
    return true;
}
