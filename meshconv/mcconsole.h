#pragma once
// The converter's console: coloured text on standard output, a key wait, a
// word prompt and pauses. Colours are ANSI codes, sent only when standard output
// is a terminal. Without a terminal on standard input the key wait reads one
// line and the prompt one word from it, so scripts drive the program; the end
// of the input lets the program go on.

#include <ostream>
#include <string>

using String = std::string;

// The console's output stream (standard output).
std::ostream& Console();

// Codes: 0 white, 1 red, 2 green, 3 blue, 4 yellow, 5 cyan, 6 magenta, other grey.
void SetConsoleColour(int code);

// Waits for one key and returns it (-1 at the end of the input).
int WaitForKey();
// True when a key press is waiting (only on a terminal).
bool KeyWaiting();
// One blank-separated word typed by the user (empty at the end of the input).
String ReadConsoleWord();
// Sleeps for ms milliseconds.
void PauseMilliseconds(int ms);
// Clears the console ("cls").
void ClearScreen();

// A refusal of what the user gave: red "Error!\n" and the text on standard
// error, one key wait, exit code 1. The log is left as it is, without its
// closing line.
[[noreturn]] void EndWithError(const String& text);

// Ends the process with the exit code after flushing the console. Tests and
// fuzz targets install a hook that throws ConverterExit instead.
[[noreturn]] void EndProcess(int code);
using EndProcessHook = void (*)(int code);
void SetEndProcessHook(EndProcessHook hook);
struct ConverterExit {
    int code;
};
