#pragma once
// Message boxes, the mouse cursor and the beep: the notifications the fatal
// reporters give before the program ends.
//
// Caption and text go to standard error, and a box is shown with SDL whenever
// a display is there (SDL's video is up, or DISPLAY or WAYLAND_DISPLAY is set),
// also for errors before the program's window exists, so that a program
// started from a desktop never ends silently. BRAKKON_MESSAGE_BOX=stderr keeps
// every box off the screen (scripted runs and the tests, where a modal box
// would wait for a click under Xvfb). A handler set with SetMessageBoxHandler
// replaces all of it: tests capture the caption and text with it.
//
// SDL shows the box from a process of its own; every process forked while a
// box is shown (by SDL or by a handler) is ended with the program, so that a
// killed program leaves no box behind, and an exit there (Xlib's, when the
// display goes away) runs none of the program's exit handlers. While a box is
// shown, SIGINT and SIGTERM end the program (and with it the box) even where a
// handler would otherwise turn them into a close message.

#include <string>

// Shows text with the caption, an exclamation icon and an OK button, and waits
// until it is closed (or returns at once when it went to standard error).
void ShowMessageBox(const std::string& text, const std::string& caption);

// Whether the box goes on the screen, from SDL's video state and the values of
// DISPLAY, WAYLAND_DISPLAY and BRAKKON_MESSAGE_BOX ("" when unset).
bool MessageBoxGoesToScreen(bool videoUp, const char* display, const char* waylandDisplay, const char* mode);

// Replaces how boxes are shown; null restores the default. Returns the previous
// handler.
using MessageBoxHandler = void (*)(const std::string& text, const std::string& caption);
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Makes the mouse cursor visible (nothing when no window is up).
void ShowMouseCursor();

// The alert tone. Here it makes no sound; a handler (tests count the calls)
// may replace it. Returns the previous handler.
void Beep();
using BeepHandler = void (*)();
BeepHandler SetBeepHandler(BeepHandler handler);
