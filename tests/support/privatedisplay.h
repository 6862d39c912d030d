#pragma once
// An X server of the test's own (Xvfb), which the test can end under a program
// that uses it, and the name of a display no server answers at.

#include <sys/types.h>

#include <string>

class PrivateDisplay {
public:
    // Starts Xvfb on a display number it picks itself; Started() is false when
    // no Xvfb could be started (the test then skips).
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Started() const { return !name_.empty(); }
    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }
    // Ends the server and waits until it has gone.
    void End();

private:
    pid_t server_ = -1;
    std::string name_;
};

// ":N" for a local display that has no server (no socket in /tmp/.X11-unix).
std::string DisplayWithoutServer();

// What a pipe gives up to the end of a line (without it), or up to its end: a
// server's or a probe's word that it is ready.
std::string ReadLineFrom(int fd);
