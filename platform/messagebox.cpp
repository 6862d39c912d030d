#include "messagebox.h"

#include <SDL.h>

#include <cstdio>

namespace {
MessageBoxHandler messageBoxHandler = nullptr;
BeepHandler beepHandler = nullptr;

bool VideoIsUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = messageBoxHandler;
    messageBoxHandler = handler;
    return previous;
}

void ShowMessageBox(const std::string& text, const std::string& caption)
{
    if (messageBoxHandler) {
        messageBoxHandler(text, caption);
        return;
    }
    if (VideoIsUp() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr) == 0)
        return;
    std::fprintf(stderr, "\n[%s]\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

void ShowMouseCursor()
{
    if (VideoIsUp())
        SDL_ShowCursor(SDL_ENABLE);
}

BeepHandler SetBeepHandler(BeepHandler handler)
{
    BeepHandler previous = beepHandler;
    beepHandler = handler;
    return previous;
}

void Beep()
{
    if (beepHandler)
        beepHandler();
}
