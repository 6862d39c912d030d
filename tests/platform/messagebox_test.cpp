// Where a message box goes: on the screen whenever a display is there, also
// before SDL's video is started; never when scripted runs ask for standard error.
#include "hanglimit.h"
#include "messagebox.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

TEST(MessageBox, ShownWheneverADisplayIsThere)
{
    struct Case {
        bool videoUp;
        const char *display, *wayland, *mode;
        bool screen;
    } cases[] = {
        {false, ":0", "", "", true},  // an early error on a desktop
        {false, "", "wayland-0", "", true}, {true, "", "", "", true},
        {false, "", "", "", false},  // a terminal without a display
        {true, ":0", "", "stderr", false},  {false, ":0", "", "box", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxGoesToScreen(c.videoUp, c.display, c.wayland, c.mode), c.screen)
            << c.videoUp << " '" << c.display << "' '" << c.wayland << "' '" << c.mode << "'";
}

// The box waits for a click in a process of its own (SDL forks one; the handler
// here does the same). When the program is killed meanwhile, that process ends
// with it instead of keeping the box on the screen for good. Run in a child
// that takes in the orphans and waits for the box's process: it ends by the
// signal the program's death sends it. A box that outlives the program leaves
// the wait to the hang limit, which fails the test.
TEST(MessageBox, TheBoxProcessEndsWithAKilledProgram)
{
    EXPECT_EXIT(
        {
            // At the limit the box that outlived the program goes too.
            static pid_t box = 0;
            signal(SIGALRM, [](int) {
                if (box > 0)
                    kill(box, SIGKILL);
                _exit(1);
            });
            LimitChildTime();
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            static int started[2];
            if (pipe(started) != 0)
                _exit(3);
            const pid_t program = fork();
            if (program == 0) {
                SetMessageBoxHandler([](const std::string&, const std::string&) {
                    const pid_t box = fork();
                    if (box == 0) {
                        const pid_t self = getpid();
                        if (write(started[1], &self, sizeof self) != sizeof self)
                            _exit(3);
                        for (;;)
                            pause();
                    }
                    waitpid(box, nullptr, 0);
                });
                ShowMessageBox("The program is killed while this box waits.", "Error");
                _exit(0);
            }
            close(started[1]);
            if (read(started[0], &box, sizeof box) != sizeof box)
                _exit(2);
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
            int status = 0;
            if (waitpid(box, &status, 0) != box)
                _exit(2);
            _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// An exit in the box's process (Xlib calls one when the display goes away)
// ends that process with its own status and none of the program's exit
// handlers: those end threads and devices that only the program has. Here the
// program's handler would change the status.
TEST(MessageBox, AnExitInTheBoxProcessRunsNoneOfTheProgramsExitHandlers)
{
    EXPECT_EXIT(
        {
            LimitChildTime();
            std::atexit([] { _exit(7); });
            static int boxStatus = 0;
            SetMessageBoxHandler([](const std::string&, const std::string&) {
                const pid_t box = fork();
                if (box == 0)
                    std::exit(5);
                waitpid(box, &boxStatus, 0);
            });
            ShowMessageBox("The display goes away under this box.", "Error");
            _exit(WIFEXITED(boxStatus) ? WEXITSTATUS(boxStatus) : 1);
        },
        testing::ExitedWithCode(5), "");
}

// While the box waits, a kill or Ctrl+C ends the program even where a handler
// (SDL's) would only queue a close message that nobody reads until the click.
TEST(MessageBox, AKillEndsTheProgramWhileTheBoxWaits)
{
    for (int sig : {SIGTERM, SIGINT})
        EXPECT_EXIT(
            {
                LimitChildTime();
                signal(sig, [](int) {});
                static int raised = 0;
                raised = sig;
                SetMessageBoxHandler([](const std::string&, const std::string&) {
                    raise(raised);
                    for (;;)
                        pause();
                });
                ShowMessageBox("The program is asked to end while this box waits.", "Error");
                _exit(0);
            },
            testing::KilledBySignal(sig), "")
            << strsignal(sig);
}

// After the box the program's own handler is back, and a signal it ignores
// stays ignored while the box waits.
TEST(MessageBox, TheProgramsSignalHandlingIsBackAfterTheBox)
{
    EXPECT_EXIT(
        {
            LimitChildTime();
            static volatile sig_atomic_t caught = 0;
            signal(SIGTERM, [](int) { caught = 1; });
            signal(SIGINT, SIG_IGN);
            SetMessageBoxHandler([](const std::string&, const std::string&) { raise(SIGINT); });
            ShowMessageBox("Closed at once.", "Error");
            raise(SIGTERM);
            _exit(caught ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
