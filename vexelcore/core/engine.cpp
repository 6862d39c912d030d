// The engine object's members and the frame clock.

#include "engine.h"
#include "profile.h"

#include <cmath>

#include "enginechecks.h"
#include "logfile.h"
#include "timer.h"

// Stays null until StartRenderEngine creates the engine; ShutdownEngineForReport deletes it and
// sets it back to null.
RenderEngine* BKRender = nullptr;
// StartEngine sets this to 1 as one of its last steps, and StopEngine sets it back to 0 before
// textures and the device are released.
uint8_t EngineRunning = 0;

// These are the defaults until ReadDesktopMode replaces them, and the constructor copies them into
// ConfiguredMode, so they must be set before the engine is created.
int32_t DesktopWidth = 640;
int32_t DesktopHeight = 480;
int32_t DesktopDepth = 32;
int32_t DesktopRefreshRate = DEFAULT_DESKTOP_REFRESH_RATE;

// Set by SetFrameTime: the next frame-time update keeps the forced value.
static bool SkipFrameTimeUpdate = false;

RenderEngine::RenderEngine(void* instance, int /*showCommand*/, const String& title, uint8_t startMode)
    : Instance(instance), Title(title)
{
    // Each of the six tables and its saved copy starts as the identity mapping, entry i holding i,
    // so colours pass through unchanged until a colour map changes them.
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < 256; ++i)
            ColorTables[c][i] = SavedColorTables[c][i] = static_cast<uint8_t>(i);
    // len is sqrt(1.005), about 1.0025, so SunDirection is a unit vector pointing almost straight
    // down (-y), tilted slightly toward +x and +z.
    float len = std::sqrt(0.05f * 0.05f + 1.0f + 0.05f * 0.05f);
    SunDirection = BK3DVECTOR(0.05f / len, -1.0f / len, 0.05f / len);
    // All 15 slots are filled, but the clock below only ever reads and writes slots 0 and 1.
    for (float& t : FrameTimes)
        t = START_FRAME_TIME;

    // The engine owns CurrVMode: it is allocated here and deleted in the destructor.
    CurrVMode = new VIDEOMODE;
    DisplayMode = *CurrVMode;
    ConfiguredMode.Width = static_cast<float>(DesktopWidth);
    ConfiguredMode.Height = static_cast<float>(DesktopHeight);
    ConfiguredMode.Depth = DesktopDepth;
    ConfiguredMode.RefreshRate = static_cast<float>(DesktopRefreshRate);

    BKASSERT_TEXT(startMode == STARTUP_NORMAL || startMode == STARTUP_3DSETUP,
                  "start == STARTUP_NORMAL || start == STARTUP_3DSETUP");
    StartMode = startMode;
}

RenderEngine::~RenderEngine()
{
    // EngineStarted is read before StopEngine runs, because StopEngine clears it and the closing
    // log line depends on it.
    const bool started = EngineStarted;
    if (started)
        StopEngine();
    delete CurrVMode;
    CurrVMode = nullptr;
    if (started)
        WriteLog("VexelFX-Engine shut down\n\n");
}

void RenderEngine::UpdateFrameTime()
{
    // Must run outside a scene, after FinishScene, as DrawWorldFrame does.
    BKASSERT_TEXT(SceneInProgress == 0, "SceneInProgress == 0");
    float measured = SystemTimer ? SystemTimer->GetElapsedSeconds() : 0.0f;
    // A zero reading, from a missing timer or no elapsed time, counts as 0.025 s, so the average
    // cannot drop to 0 that way.
    if (measured == 0.0f)
        measured = ZERO_READING_FRAME_TIME;
    // The first update after SetFrameTime only advances the index, so the forced value stays in
    // FrameTime and in both slots for that frame.
    if (SkipFrameTimeUpdate) {
        SkipFrameTimeUpdate = false;
        FrameTimeIndex = static_cast<int16_t>((FrameTimeIndex + 1) % 2);
        return;
    }
    FrameTimes[FrameTimeIndex] = measured;
    FrameTimeIndex = static_cast<int16_t>((FrameTimeIndex + 1) % 2);
    // The rate comes from the average of the last two readings. For example, 0.02 and 0.03 give
    // 0.025, so FrameRate is 40 after truncation.
    float average = (FrameTimes[0] + FrameTimes[1]) * 0.5f;
    if (average > 0) {
        FrameRate = static_cast<int16_t>(1.0f / average);
    } else {
        FrameRate = START_FRAME_RATE;
        BKERROR("Shouldnt happen!");
    }
    // FrameTime holds the newest reading itself, not the average.
    FrameTime = measured;
}

// Readers get at most 0.1 s, so a 0.3 s stall reads as 0.1.
float RenderEngine::GetFrameTime() const { return FrameTime > MAX_FRAME_TIME ? MAX_FRAME_TIME : FrameTime; }

void RenderEngine::SetFrameTime(float seconds)
{
    if (seconds > MAX_FORCED_FRAME_TIME)
        seconds = MAX_FORCED_FRAME_TIME;
    // Both slots are overwritten, so the rate averaged after the skipped update starts from the
    // forced value.
    FrameTime = FrameTimes[0] = FrameTimes[1] = seconds;
    SkipFrameTimeUpdate = true;
}

static void ShutdownEngineForReport()
{
    // Deleting the engine runs its destructor, which calls StopEngine when the engine had been
    // started.
    delete BKRender;
    BKRender = nullptr;
}

void InstallEngineFatalHooks()
{
    DisplayResetHook = EngineDisplayReset;
    ShutdownEngineHook = ShutdownEngineForReport;
    CallStackTextHook = ProfileCallStackText;
}

void RemoveEngineFatalHooks()
{
    DisplayResetHook = nullptr;
    ShutdownEngineHook = nullptr;
}
int32_t (*TextureMemoryCounter)() = nullptr;
