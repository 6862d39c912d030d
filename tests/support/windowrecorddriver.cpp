// The recording driver with a window: the programs hand the driver's window to
// the sound engine and the controller interface, which require one, but the
// recording driver opens none. This test driver binds the recording driver
// (the copy the test program links, so its call log is the test's) and gives
// it a hidden SDL window (SDL's dummy video driver in the tests) that carries
// the engine's window callback.
#include <SDL.h>
#include <dlfcn.h>

#include "messagepump.h"
#include "rendrvinterface.h"

extern "C" __attribute__((visibility("default"))) RenderDriverInterface*
rendrv_init(void* instance, WindowHandle* window, const char* options, WindowCallback callback)
{
    void* record = dlopen(RECORD_DRIVER_PATH, RTLD_NOW);
    if (!record)
        return nullptr;
    auto init = reinterpret_cast<RendrvInitFunction>(dlsym(record, "rendrv_init"));
    if (!init)
        return nullptr;
    RenderDriverInterface* driver = init(instance, window, options, callback);
    static SDL_Window* hidden = nullptr;
    if (!hidden && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        hidden = SDL_CreateWindow("test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    if (hidden) {
        AttachWindowCallback(hidden, callback);
        if (window)
            *window = hidden;
    }
    return driver;
}
