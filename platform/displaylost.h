#pragma once
// A program that finds no display to open says so and ends. A display that
// goes away under a running program (its X server ended, an ssh connection that
// carried it dropped) ends the program at once with the fatal errors' status
// and a line on standard error that says so. Xlib's own answer
// is an exit with status 1, the normal quit's: its exit handlers would tear
// down the sound output while its threads still run, and the sound library can
// abort on that. Here no exit handler runs: the process ends where Xlib
// notices, in whatever thread, and the sound output is left as it is.

#include <string>

// The status a program ends with when its display is lost: the fatal errors'.
constexpr int DISPLAY_LOST_EXIT_STATUS = 255;

// Takes over Xlib's answer to a lost display (nothing where the X library is
// not installed). Called before SDL's video starts, or once a toolkit has
// connected with an answer of its own; again in the same process, no change.
void EndWhenTheDisplayIsLost();

// The line that says why no display could be opened: DISPLAY's value (display
// null when it is not set) and, when not empty, the library's own reason.
std::string NoDisplayReason(const char* display, const std::string& libraryReason);
