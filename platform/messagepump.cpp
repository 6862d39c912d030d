// The message pump: SDL window events become the window callback's messages.

#include "messagepump.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace {

// Name under which a window keeps its callback (SDL window data).
constexpr const char* CALLBACK_DATA_NAME = "brakkon.windowcallback";
// The window that receives the close message when the program is asked to
// quit as a whole (SDL's quit event, e.g. on an interrupt), kept where the
// driver library and the program both find it: among SDL's hints.
constexpr const char* MAIN_WINDOW_HINT = "BRAKKON_MAIN_WINDOW_ID";

bool QuitPosted = false;
int QuitCode = 0;

void Deliver(Uint32 windowId, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window)
        return;
    // The callback is kept as the window's data pointer itself.
    auto callback = reinterpret_cast<WindowCallback>(SDL_GetWindowData(window, CALLBACK_DATA_NAME));
    if (callback)
        callback(window, message, wparam, lparam);
}

}  // namespace

void AttachWindowCallback(WindowHandle window, WindowCallback callback)
{
    if (!window)
        return;
    SDL_SetWindowData(static_cast<SDL_Window*>(window), CALLBACK_DATA_NAME, reinterpret_cast<void*>(callback));
    SDL_SetHint(MAIN_WINDOW_HINT, std::to_string(SDL_GetWindowID(static_cast<SDL_Window*>(window))).c_str());
}

uint32_t VirtualKeyOfSdlKey(int32_t key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<uint32_t>(key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x11;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_PAUSE: return 0x13;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    default: return 0;
    }
}

bool PumpMessages()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    Deliver(e.window.windowID, WM_CLOSE, 0, 0);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    Deliver(e.window.windowID, WM_ACTIVATEAPP, 1, 0);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    Deliver(e.window.windowID, WM_ACTIVATEAPP, 0, 0);
                break;
            case SDL_QUIT:
                if (const char* id = SDL_GetHint(MAIN_WINDOW_HINT))
                    Deliver(static_cast<Uint32>(std::strtoul(id, nullptr, 10)), WM_CLOSE, 0, 0);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                uint32_t vk = VirtualKeyOfSdlKey(e.key.keysym.sym);
                if (vk != 0)
                    Deliver(e.key.windowID, e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, vk,
                            static_cast<intptr_t>(e.key.keysym.scancode) << 16);
                break;
            }
            default: break;
            }
            if (QuitPosted)
                break;
        }
    }
    return !QuitPosted;
}

void PostQuitMessage(int exitCode)
{
    QuitPosted = true;
    QuitCode = exitCode;
}

int QuitExitCode() { return QuitCode; }

void ResetQuitMessage()
{
    QuitPosted = false;
    QuitCode = 0;
}
