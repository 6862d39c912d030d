#include "messagebox.h"

#include <SDL.h>

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {
MessageBoxHandler messageBoxHandler = nullptr;
BeepHandler beepHandler = nullptr;

// SDL shows a box from a process it forks, which waits for the click. Killed
// meanwhile, the program would leave that process, and the box, on the screen
// for good: every process forked while a box is shown ends with the program.
std::atomic<pid_t> boxProgram{0};

// An exit in the box's process (Xlib's when the display goes away) ends that
// process at once, with the status it was given: the program's exit handlers
// and destructors would end threads and devices that only the program has.
// SDL takes that end for a box that failed (it reads no answer), and the
// program goes on as after the box. Registered last, it runs before all of them.
void EndTheBoxWithoutTeardown(int status, void*) { _exit(status); }

void EndWithTheBoxProgram()
{
    const pid_t program = boxProgram.load();
    if (program == 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != program)  // the program ended before that took hold
        _exit(1);
    on_exit(EndTheBoxWithoutTeardown, nullptr);
}

class BoxTiedToProgram {
public:
    BoxTiedToProgram()
    {
        static const int installed = pthread_atfork(nullptr, nullptr, EndWithTheBoxProgram);
        (void)installed;
        boxProgram = getpid();
    }
    ~BoxTiedToProgram() { boxProgram = 0; }
    BoxTiedToProgram(const BoxTiedToProgram&) = delete;
    BoxTiedToProgram& operator=(const BoxTiedToProgram&) = delete;
};

// While a box waits for its click, the signals that ask a program to end (a
// kill, Ctrl+C in the terminal) end it: the handlers that turn them into the
// close message (SDL's) would only queue a message that nobody reads until the
// box is closed. A signal the program ignores stays ignored.
class BoxEndsOnSignals {
public:
    BoxEndsOnSignals()
    {
        for (size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
            struct sigaction current {};
            sigaction(ENDING_SIGNALS[i], nullptr, &current);
            caught_[i] = HasHandler(current);
            if (!caught_[i])
                continue;
            previous_[i] = current;
            struct sigaction ending {};
            ending.sa_handler = SIG_DFL;
            sigemptyset(&ending.sa_mask);
            sigaction(ENDING_SIGNALS[i], &ending, nullptr);
        }
    }
    ~BoxEndsOnSignals()
    {
        for (size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
            if (caught_[i])
                sigaction(ENDING_SIGNALS[i], &previous_[i], nullptr);
    }
    BoxEndsOnSignals(const BoxEndsOnSignals&) = delete;
    BoxEndsOnSignals& operator=(const BoxEndsOnSignals&) = delete;

private:
    static constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM};
    static bool HasHandler(const struct sigaction& action)
    {
        if (action.sa_flags & SA_SIGINFO)
            return true;
        return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
    }
    bool caught_[std::size(ENDING_SIGNALS)] = {};
    struct sigaction previous_[std::size(ENDING_SIGNALS)] = {};
};

bool VideoIsUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

const char* Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

bool MessageBoxGoesToScreen(bool videoUp, const char* display, const char* waylandDisplay, const char* mode)
{
    if (std::strcmp(mode, "stderr") == 0)
        return false;
    return videoUp || display[0] != '\0' || waylandDisplay[0] != '\0';
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = messageBoxHandler;
    messageBoxHandler = handler;
    return previous;
}

void ShowMessageBox(const std::string& text, const std::string& caption)
{
    const BoxTiedToProgram tied;
    const BoxEndsOnSignals ending;
    if (messageBoxHandler) {
        messageBoxHandler(text, caption);
        return;
    }
    // The terminal always gets the text; a display gets the box too, also
    // before SDL's video is started (SDL opens what the box needs itself).
    std::fprintf(stderr, "\n[%s]\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (MessageBoxGoesToScreen(VideoIsUp(), Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"),
                               Environment("BRAKKON_MESSAGE_BOX")))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption.c_str(), text.c_str(), nullptr);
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
