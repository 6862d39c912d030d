/*
 * Runs a check in a forked child whose time is limited first, and sends the child's text back
 * through a pipe. The parent reads to end of file, waits, and turns the exit status into a message
 * when the child wrote nothing.
 */
#include "childcheck.h"

#include "hanglimit.h"

#include <sys/wait.h>
#include <unistd.h>

std::string FoundInChild(const std::function<std::string()>& check, int* exitStatus)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        LimitChildTime();
        close(out[0]);
        const std::string found = check();
        if (!found.empty() && write(out[1], found.data(), found.size()) < 0)
            _exit(2);
        _exit(found.empty() ? 0 : 1);
    }
    // Closing the parent's write end lets read see end of file once the child exits.
    close(out[1]);
    std::string found;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        found.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!WIFEXITED(status))
        return found + "child ended by signal " + std::to_string(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0 && found.empty())
        return "child ended with status " + std::to_string(WEXITSTATUS(status));
    return found;
}
