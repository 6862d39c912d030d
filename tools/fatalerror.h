#pragma once
// Fatal error and assertion reporting.
//
// The engine-based programs never recover from a failed check. A reporter
// composes one text (message, source file and line, optionally a named value),
// writes it to the log, releases the controller's last input, resets the
// display, shows the text in a message box, shuts down the engine, sound and
// controller services that are running, beeps, writes the text to the log once
// more, deletes the log and ends the process with exit status -1. An exit that
// a library calls meanwhile (Xlib's, when the display goes away under the box)
// ends the process at once with status -1 too.
//
// While a report is in progress (InFatalError is 1) every reporter but
// DirectXErrorText returns at once, so a check that fails while the services
// are being deleted does not start a second report; the caller then goes on
// with whatever its code does after the report (the file layer returns -1).
//
// Hooks. The reporters live below the engine, sound and controller libraries
// and cannot call them directly. Each of those services installs its hooks
// at the end of its constructor (when its running flag is set) and removes them
// (sets them to null) in its destructor:
//   ReleaseLastInputHook  controller: GetLastInput, then ReleaseInput of it
//   DisplayResetHook      engine: when NeedsDisplayReset answers yes, ToggleFullscreen
//   ShutdownEngineHook    engine: delete BKRender, set it to null
//   ShutdownSoundHook     sound: delete BKSound, set it to null
//   ShutdownControlHook   controller: delete BKControl, set it to null
// A null hook means the service is not running and its step is skipped.
// CallStackTextHook gives the profiler's call-stack text for the trace part
// (null: a single line break, as when no function is instrumented).
// LocalizedTextHook looks a text up in the localization while it exists
// (null, or a false answer: the English fallback is used).

#include "bkstring.h"

#include <cstdint>

extern unsigned char InFatalError;

using FatalHook = void (*)();
extern FatalHook ReleaseLastInputHook;
extern FatalHook DisplayResetHook;
extern FatalHook ShutdownEngineHook;
extern FatalHook ShutdownSoundHook;
extern FatalHook ShutdownControlHook;
extern String (*CallStackTextHook)();
// Called at the end of a report instead of ending the process, when set; it
// must not return. Fuzz targets throw from it to go on with the next input.
extern void (*FatalEndHook)();
extern bool (*LocalizedTextHook)(const String& file, const String& key, String& text);

void ErrorMessage(const String& message, const String& file, int line);
void ErrorMessageInt(const String& message, const String& name, int value, const String& file, int line);
void ErrorMessageString(const String& message, const String& name, const String& value, const String& file, int line);
void AssertFailed(const String& expression, const String& file, int line);
void AssertFailedString(const String& expression, const String& value, const String& name, const String& file,
                        int line);
void AssertFailedFloat(const String& expression, float value, const String& name, const String& file, int line);
// The box shows the generic text only; the log (and with it standard error)
// gets the file name and, when given, the detail: lines of its own that say
// what is wrong with the file, without a final line break.
void FileMissingError(const String& fileName, const String& detail = "");
// Result code 0 returns at once; any other code reports and ends the process,
// without the re-entry guard and without shutting the services down.
void DirectXErrorText(uint32_t result, const String& file, int line);
// The description DirectXErrorText shows for a result code.
String DirectXErrorDescription(uint32_t result);

// The report texts, as the reporters compose them (the trace part included).
String ErrorMessageText(const String& message, const String& file, int line);
String ErrorMessageValueText(const String& message, const String& name, const String& value, const String& file,
                             int line);
String AssertFailedText(const String& expression, const String& file, int line);
String AssertFailedValueText(const String& expression, const String& name, const String& value, const String& file,
                             int line);
String FileMissingText(const String& fileName, const String& detail = "");

// The C library's gcvt formatting: value with the given significant digits ("%.*g").
String FormatSignificant(double value, int digits);

// The source file's own name, without its folders, for the reports.
constexpr const char* BKSourceName(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

// The system's assertion check: reports the expression's text when it is false.
#define BKASSERT(expr) ((expr) ? static_cast<void>(0) : AssertFailed(#expr, BKSourceName(__FILE__), __LINE__))
// The same with the expression's text as the system writes it.
#define BKASSERT_TEXT(expr, text)                                                                                      \
    ((expr) ? static_cast<void>(0) : AssertFailed((text), BKSourceName(__FILE__), __LINE__))
// The fatal error with this source file and line.
#define BKERROR(message) ErrorMessage((message), BKSourceName(__FILE__), __LINE__)
#define BKERRORINT(message, name, value) ErrorMessageInt((message), (name), (value), BKSourceName(__FILE__), __LINE__)
#define BKERRORSTRING(message, name, value)                                                                            \
    ErrorMessageString((message), (name), (value), BKSourceName(__FILE__), __LINE__)
