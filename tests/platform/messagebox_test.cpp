// Where a message box goes: on the screen whenever a display is there, also
// before SDL's video is started; never when scripted runs ask for standard error.
#include "messagebox.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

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
// that takes in the orphans; the limit is generous, a passing run ends at once.
TEST(MessageBox, TheBoxProcessEndsWithAKilledProgram)
{
    EXPECT_EXIT(
        {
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
            pid_t box = 0;
            if (read(started[0], &box, sizeof box) != sizeof box)
                _exit(2);
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
            for (int i = 0; i < 3000; ++i) {
                if (waitpid(box, nullptr, WNOHANG) == box)
                    _exit(0);
                usleep(10000);
            }
            std::fprintf(stderr, "the box's process outlived the program\n");
            kill(box, SIGKILL);
            waitpid(box, nullptr, 0);
            _exit(1);
        },
        testing::ExitedWithCode(0), "");
}
