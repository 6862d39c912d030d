#include "displaylost.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Xlib's handler of a broken connection: int handler(Display*), set with
// XSetIOErrorHandler (which returns the one before).
using IOErrorHandler = int (*)(void*);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

const char* const X11_LIBRARY = "libX11.so.6";
const char* const SET_HANDLER_ENTRY = "XSetIOErrorHandler";
constexpr unsigned LINE_SIZE = 512;

// The process that took the answer over; a process forked from it (the one SDL
// shows a message box from) ends quietly with Xlib's status instead, as the
// program itself writes the line.
pid_t Program = 0;

int EndTheProgram(void*)
{
    if (getpid() != Program)
        _exit(1);
    const char* display = std::getenv("DISPLAY");
    char line[LINE_SIZE];
    std::snprintf(line, sizeof line, "The display \"%s\" was lost: its X server ended or the connection to it broke.\n",
                  display ? display : "");
    const ssize_t written = write(STDERR_FILENO, line, std::strlen(line));
    (void)written;
    _exit(DISPLAY_LOST_EXIT_STATUS);
}

}  // namespace

void EndWhenTheDisplayIsLost()
{
    // The library SDL loads when it connects to an X server: loaded here first
    // and kept, so that the answer is in place from the first connection on.
    static void* const x11 = dlopen(X11_LIBRARY, RTLD_LAZY | RTLD_LOCAL);
    if (!x11 || Program == getpid())
        return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, SET_HANDLER_ENTRY))) {
        Program = getpid();
        set(EndTheProgram);
    }
}

std::string NoDisplayReason(const char* display, const std::string& libraryReason)
{
    std::string reason = "No display could be opened: ";
    reason += display ? "DISPLAY is \"" + std::string(display) + "\"" : "DISPLAY is not set";
    if (!libraryReason.empty())
        reason += " (" + libraryReason + ")";
    return reason + ".";
}
