#pragma once
// The program's message pump. The render driver attaches the engine's window
// callback to the window it creates; PumpMessages hands every pending window
// event to that callback as a close, activation or key message. The callback
// ends the program's loop with PostQuitMessage.

#include "windowmessages.h"

// Attaches the callback to the window (kept with the window itself, so the
// driver library and the program share it without a second registry).
void AttachWindowCallback(WindowHandle window, WindowCallback callback);

// Delivers the pending events of every window; answers false once the quit
// message has been posted (PostQuitMessage), true otherwise.
bool PumpMessages();

// Posts the quit message: the next PumpMessages answers false.
void PostQuitMessage(int exitCode);

// The exit code of the quit message; ResetQuitMessage forgets it (tests).
int QuitExitCode();
void ResetQuitMessage();

// The virtual key code of an SDL key code, 0 for keys without one.
uint32_t VirtualKeyOfSdlKey(int32_t sdlKey);
