#pragma once
// Message boxes, the mouse cursor and the beep: the notifications the fatal
// reporters give before the program ends.
//
// A box is shown with SDL only while SDL's video subsystem is up (the program's
// window exists); otherwise caption and text go to standard error. A handler
// set with SetMessageBoxHandler replaces both: tests capture the caption and
// text with it, and a modal box must never wait for a click under Xvfb, so any
// test that can reach a report while a window is open installs a handler.

#include <string>

// Shows text with the caption, an exclamation icon and an OK button, and waits
// until it is closed (or returns at once when it went to standard error).
void ShowMessageBox(const std::string& text, const std::string& caption);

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
