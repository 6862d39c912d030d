/*
 * Starts Xvfb in a forked child that writes its chosen display number to descriptor 3, the pipe's
 * write end moved there without close-on-exec. The parent blocks on one line from the pipe, so the
 * constructor returns once the server accepts connections or once the child has gone. End kills
 * and reaps the server; the destructor calls it too. DisplayWithoutServer scans for a number with
 * neither socket nor lock file.
 */
#include "privatedisplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const XVFB = "Xvfb";
// Far above the numbers xvfb-run and Xvfb's -displayfd pick.
constexpr int FIRST_UNUSED_DISPLAY = 4000;
constexpr int LAST_UNUSED_DISPLAY = 4999;

}  // namespace

std::string ReadLineFrom(int fd)
{
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

PrivateDisplay::PrivateDisplay()
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return;
    server_ = fork();
    if (server_ == 0) {
        // When pipe2 already gave 3, dup2 onto itself would keep close-on-exec, so the flag is
        // cleared directly.
        if (ready[1] == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(ready[1], 3);  // the copy keeps no close-on-exec
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        dup2(null, STDOUT_FILENO);
        execlp(XVFB, XVFB, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "320x240x24", nullptr);
        // Reached only when Xvfb cannot start: the pipe then ends without a line and the parent
        // reads an empty number.
        _exit(127);
    }
    // The parent's own write end must close, or a failed child would leave the read waiting
    // forever.
    close(ready[1]);
    // Xvfb writes its display number once it accepts connections.
    const std::string number = server_ > 0 ? ReadLineFrom(ready[0]) : "";
    close(ready[0]);
    if (!number.empty())
        name_ = ":" + number;
    else
        End();
}

PrivateDisplay::~PrivateDisplay() { End(); }

void PrivateDisplay::End()
{
    // Covers a failed fork and a second call, since server_ is set to -1 afterwards.
    if (server_ <= 0)
        return;
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
    server_ = -1;
}

std::string DisplayWithoutServer()
{
    for (int n = FIRST_UNUSED_DISPLAY; n <= LAST_UNUSED_DISPLAY; ++n) {
        struct stat st;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (stat(socket.c_str(), &st) != 0 && stat(lock.c_str(), &st) != 0)
            return ":" + std::to_string(n);
    }
    // When every number in range is taken, the last is returned anyway.
    return ":" + std::to_string(LAST_UNUSED_DISPLAY);
}
