// Screen copies beyond the screenshot files: a scaled copy of a rectangle of
// the frame in memory, and video playback between frames.

#include <algorithm>

#include "clock.h"
#include "engine.h"
#include "enginechecks.h"
#include "handle.h"
#include "logfile.h"
#include "path.h"

namespace {

// Pause in milliseconds after any display-mode change, before playback starts.
constexpr uint32_t VIDEO_START_DELAY_MS = 250;

}  // namespace

// a and b are the output width and height; the rectangle is scaled from 640 x 480 to the current
// mode. Example: width 1280, x1 0, x2 640 and a 320 give origin 0 and a step of 4 pixels.
void PolygonRenderer::GrabScreenImage(float a, float b, float x1, float y1, float x2, float y2,
                                      std::vector<uint32_t>& out)
{
    RenderEngine& e = Engine();
    BKASSERT_TEXT(e.CurrVMode != nullptr, "CurrVMode != NULL");
    out.clear();
    SURFACEDESC desc;
    const auto* pixels = static_cast<const uint8_t*>(RenderDriver->LockFrameBuffer(&desc));
    // When the lock fails, out stays empty and nothing is unlocked.
    if (!pixels)
        return;
    const float W = e.CurrVMode->Width, H = e.CurrVMode->Height;
    const float o = W * x1 / 640.0f, t = H * y1 / 480.0f;
    const float sx = (W * x2 / 640.0f - o) / a, sy = (H * y2 / 480.0f - t) / b;
    // Every sample stays inside the locked frame, whatever the rectangle.
    auto sample = [&](float x, float y) {
        const int px = std::clamp(static_cast<int>(x), 0, desc.Width - 1);
        const int py = std::clamp(static_cast<int>(y), 0, desc.Height - 1);
        return pixels + static_cast<size_t>(py) * static_cast<size_t>(desc.Pitch) + static_cast<size_t>(px) * 4;
    };
    for (float v = 0; v < b; v += 1)
        for (float u = 0; u < a; u += 1) {
            const float x = o + u * sx, y = t + v * sy;
            // The second sample is half a step right and below, capped at the mode's last pixel.
            const float xh = std::min(x + 0.5f * sx, W - 1), yh = std::min(y + 0.5f * sy, H - 1);
            const uint8_t* p[4] = {sample(x, y), sample(xh, y), sample(x, yh), sample(xh, yh)};
            uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {  // blue, green, red
                // Averages the four samples of one channel.
                const int sum = (p[0][c] + p[1][c] + p[2][c] + p[3][c]) >> 2;
                // Byte c holds channel c, so blue lands lowest; each value goes through the colour
                // table of its channel, in reverse order.
                pixel |= static_cast<uint32_t>(e.ColorTables[2 - c][sum]) << (8 * c);
            }
            out.push_back(pixel);
        }
    RenderDriver->UnlockFrameBuffer();
}

// Runs between frames. The display returns to the desktop mode when the video mode has a refresh
// rate and a different size. The window is marked active after playback.
void PolygonRenderer::PlayVideo(const String& name)
{
    RenderEngine& e = Engine();
    BKASSERT_TEXT(e.SceneInProgress == 0, "SceneInProgress==0");
    BKDir->ChangeDir("ROOT");
    if (BKLog)
        BKLog->WriteToLog("Playing video '" + name + "'...\n");
    const VIDEOMODE* mode = e.QueryVideoMode();
    DRIVERMODE current;
    RenderDriver->GetDisplayMode(&current, -1);
    if (mode->RefreshRate != 0 &&
        (static_cast<int32_t>(mode->Width) != DesktopWidth || static_cast<int32_t>(mode->Height) != DesktopHeight)) {
        DRIVERMODE desktop;
        desktop.Width = static_cast<uint32_t>(DesktopWidth);
        desktop.Height = static_cast<uint32_t>(DesktopHeight);
        desktop.Reserved[0] = static_cast<uint32_t>(DesktopDepth);
        desktop.RefreshRate = static_cast<uint32_t>(DesktopRefreshRate);
        RenderDriver->SetDisplayMode(&desktop);
    }
    CurrentClock().Sleep(VIDEO_START_DELAY_MS);
    RenderDriver->PlayVideoFile(name.c_str(), 0, 1.0f, 1.0f);
    e.SetWindowActive(1);
}
