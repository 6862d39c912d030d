// The window: title, rectangles, activation and the engine's window callback.

#include "engine.h"
#include "enginechecks.h"
#include "logfile.h"
#include "messagepump.h"

// Handles the window's state changes and the engine's window callback. Activation messages pass to
// SetWindowActive, which leaves full-screen on losing focus and returns to it on regaining focus.
// F11 with left Control and Shift held toggles full-screen. EngineInputDownHook, when set, reports
// whether a controller input is held.
bool (*EngineInputDownHook)(uint16_t input) = nullptr;

// Controller inputs of the full-screen key combination.
constexpr uint16_t INPUT_LEFT_CONTROL = 29;
constexpr uint16_t INPUT_LEFT_SHIFT = 42;

void RenderEngine::SetWindowTitle(int /*showCommand*/, const String& title)
{
    Title = title;
    SetWindowTitleText(Window, title.c_str());
}

void RenderEngine::SetWindowActive(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    DRIVERMODE curr;
    RenderDriver->GetDisplayMode(&curr, -1);
    // Losing focus while the current display mode has a nonzero refresh rate switches the display.
    // The flag for the return is set only if Fullscreen is false afterwards.
    if (WindowActive == 1 && state == 0) {
        if (curr.RefreshRate != 0) {
            ToggleFullscreen();
            // Remembered only when the display really went to the window.
            if (!Fullscreen)
                FullscreenBeforeDeactivation = 1;
        }
    } else if (WindowActive == 0 && state == 1 && FullscreenBeforeDeactivation) {
        BKASSERT_TEXT(curr.RefreshRate == 0, "curr.RefreshRate == 0");
        ToggleFullscreen();
        FullscreenBeforeDeactivation = 0;
    }
    WindowActive = state;
}

WINDOWRECT WindowRectForClientSize(WindowHandle window, int width, int height)
{
    WINDOWRECT outer, client;
    GetWindowRectangle(window, outer);
    GetClientRectangle(window, client);
    WINDOWRECT r = outer;
    // Grows the outer rectangle by the client shortfall. For example, outer right 820, client
    // right 800 and width 1024 give 820 - (800 - 1024) = 1044.
    r.right = outer.right - (client.right - width);
    r.bottom = outer.bottom - (client.bottom - height);
    return r;
}

intptr_t EngineWindowCallback(WindowHandle /*window*/, uint32_t message, uintptr_t wparam, intptr_t /*lparam*/)
{
    switch (message) {
    case WM_CLOSE: PostQuitMessage(0); break;
    case WM_ACTIVATEAPP:
        if (EngineRunning && BKRender) {
            // Only the low word of wparam gives the activation state.
            uint8_t active = (wparam & 0xFFFF) != 0 ? 1 : 0;
            BKRender->SetWindowActive(active);
            WriteLog(active ? "HWND Active State 1\n" : "HWND Active State 0\n");
        }
        break;
    case WM_KEYUP:
        // The toggle needs a running engine, an active window, a key-up of F11 and a set hook that
        // reports both inputs held.
        if (EngineRunning && BKRender && BKRender->IsWindowActive() && wparam == VK_F11 && EngineInputDownHook &&
            EngineInputDownHook(INPUT_LEFT_CONTROL) && EngineInputDownHook(INPUT_LEFT_SHIFT))
            BKRender->ToggleFullscreen();
        break;
    default: break;
    }
    return 0;
}

void EngineDisplayReset()
{
    if (EngineRunning && BKRender && BKRender->NeedsDisplayReset())
        BKRender->ToggleFullscreen();
}
