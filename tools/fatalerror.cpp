/*
 * Composes and delivers fatal reports. Each public reporter first calls EnterReport, which sets
 * InFatalError and on the first report registers an exit handler. It then builds its text with one
 * of the *Text functions, which all end with TracePart, and hands it to FinishReport. FinishReport
 * writes the log, runs the service hooks that are set, shows the box, beeps and ends the process
 * or calls FatalEndHook. The hooks are globals that other libraries set and clear.
 */
#include "fatalerror.h"

#include "logfile.h"
#include "messagebox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

unsigned char InFatalError = 0;

// A null hook is skipped by RunHook, so a service that is not running costs nothing.
FatalHook ReleaseLastInputHook = nullptr;
FatalHook DisplayResetHook = nullptr;
FatalHook ShutdownEngineHook = nullptr;
FatalHook ShutdownSoundHook = nullptr;
FatalHook ShutdownControlHook = nullptr;
String (*CallStackTextHook)() = nullptr;
void (*FatalEndHook)() = nullptr;
bool (*LocalizedTextHook)(const String& file, const String& key, String& text) = nullptr;

namespace {

// The same status is used by FinishReport and checked by KeepTheFatalStatus, which tells the
// report's own exit from a library's.
constexpr int FATAL_EXIT_STATUS = -1;
constexpr int FATAL_BEEPS = 40;
const char* const FATAL_LOG_BLOCK = "\n\n!!! Fatal error !!!\n";
const char* const CAPTION_ERROR = "Error!";
const char* const CAPTION_ASSERTION = "Assertion failed!";

String TracePart()
{
    // With no hook the part is "\nTrace stack:\n\n\n".
    return String("\nTrace stack:\n") + (CallStackTextHook ? CallStackTextHook() : String("\n")) + "\n";
}

void RunHook(FatalHook hook)
{
    if (hook)
        hook();
}

// Steps 3 to 14 of every report; boxText and caption are what the box shows.
[[noreturn]] void FinishReport(const String& text, const String& boxText, const String& caption)
{
    // The text is logged before any hook runs, so it is on record even if a shutdown step hangs or
    // ends the process.
    if (BKLog) {
        BKLog->WriteToLog(FATAL_LOG_BLOCK);
        BKLog->WriteToLog(text);
    }
    RunHook(ReleaseLastInputHook);
    RunHook(DisplayResetHook);
    ShowMouseCursor();
    ShowMessageBox(boxText, caption);
    RunHook(ShutdownEngineHook);
    RunHook(ShutdownSoundHook);
    RunHook(ShutdownControlHook);
    for (int i = 0; i < FATAL_BEEPS; ++i)
        Beep();
    // The second copy puts the report after whatever the shutdown steps logged.
    if (BKLog) {
        BKLog->WriteToLog(FATAL_LOG_BLOCK);
        BKLog->WriteToLog(text);
    }
    // Nulling the pointer keeps a later report or hook from writing to the deleted log.
    delete BKLog;
    BKLog = nullptr;
    if (FatalEndHook) {
        // Cleared before the hook, so when a fuzz target throws and goes on, its next failing
        // check can report again.
        InFatalError = 0;
        FatalEndHook();  // does not come back (fuzz targets throw from it)
    }
    std::exit(FATAL_EXIT_STATUS);
}

// A library that ends the process while a report runs (Xlib does when the
// display goes away under the box) ends it with the report's status, at once:
// the exit handlers would tear down services the report has not shut down.
void KeepTheFatalStatus(int status, void*)
{
    // The report's own std::exit passes status -1 and proceeds normally; only another exit during
    // a report is cut short.
    if (!InFatalError || status == FATAL_EXIT_STATUS)
        return;
    // Flushes all stdio streams by hand because _exit skips that.
    std::fflush(nullptr);
    _exit(FATAL_EXIT_STATUS);
}

// Step 1: false while a report is already running.
bool EnterReport()
{
    if (InFatalError)
        return false;
    InFatalError = 1;
    // The static local registers the handler only on the first report, however many reports
    // follow.
    static const int kept = on_exit(KeepTheFatalStatus, nullptr);
    (void)kept;
    return true;
}

}  // namespace

String FormatSignificant(double value, int digits)
{
    char buffer[64];
    // For example, 3.14159 with 3 digits gives "3.14", and 1234567 gives "1.23e+06".
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    return buffer;
}

String ErrorMessageText(const String& message, const String& file, int line)
{
    return message + "\n(this message was produced in:\nfile " + file + ", line " + IntToString(line) + ")\n" +
           TracePart();
}

String ErrorMessageValueText(const String& message, const String& name, const String& value, const String& file,
                             int line)
{
    return message + "\n" + name + " = " + value + "\n(this message was produced in:\n " + file + ", line " +
           IntToString(line) + ")\n" + TracePart();
}

String AssertFailedText(const String& expression, const String& file, int line)
{
    return "Assertion failed!\n" + expression + "\n" + "\n(file " + file + ", line " + IntToString(line) + ")\n" +
           TracePart();
}

String AssertFailedValueText(const String& expression, const String& name, const String& value, const String& file,
                             int line)
{
    return "Assertion failed!\n" + expression + "\n" + name + " = " + value + "\n(file " + file + ", line " +
           IntToString(line) + ")\n" + TracePart();
}

String FileMissingText(const String& fileName, const String& detail)
{
    // Unlike the other texts, this one carries no trace part.
    String text = String("File missing or corrupted!\n") + "\n(file " + fileName + ")\n";
    if (!detail.empty())
        text += detail + "\n";
    return text;
}

void ErrorMessage(const String& message, const String& file, int line)
{
    // Returns only when another report is in progress; otherwise FinishReport never comes back.
    if (!EnterReport())
        return;
    String text = ErrorMessageText(message, file, line);
    FinishReport(text, text, CAPTION_ERROR);
}

void ErrorMessageInt(const String& message, const String& name, int value, const String& file, int line)
{
    if (!EnterReport())
        return;
    String text = ErrorMessageValueText(message, name, IntToString(value), file, line);
    FinishReport(text, text, CAPTION_ERROR);
}

void ErrorMessageString(const String& message, const String& name, const String& value, const String& file, int line)
{
    if (!EnterReport())
        return;
    String text = ErrorMessageValueText(message, name, value, file, line);
    FinishReport(text, text, CAPTION_ERROR);
}

void AssertFailed(const String& expression, const String& file, int line)
{
    if (!EnterReport())
        return;
    String text = AssertFailedText(expression, file, line);
    FinishReport(text, text, CAPTION_ASSERTION);
}

void AssertFailedString(const String& expression, const String& value, const String& name, const String& file, int line)
{
    if (!EnterReport())
        return;
    String text = AssertFailedValueText(expression, name, value, file, line);
    FinishReport(text, text, CAPTION_ASSERTION);
}

void AssertFailedFloat(const String& expression, float value, const String& name, const String& file, int line)
{
    if (!EnterReport())
        return;
    // The float is shown with 3 significant digits, so 0.123456 appears as 0.123.
    String text = AssertFailedValueText(expression, name, FormatSignificant(value, 3), file, line);
    FinishReport(text, text, CAPTION_ASSERTION);
}

void FileMissingError(const String& fileName, const String& detail)
{
    if (!EnterReport())
        return;
    String text = FileMissingText(fileName, detail);
    // The box names no file (the log does). A localized text is used only when
    // both keys are there; otherwise the English text with its caption.
    String boxText = "A file required to run the program has been deleted or is corrupted!\n"
                     "Please reinstall the application.";
    String caption = CAPTION_ERROR;
    String localizedCaption, localizedText;
    // The first lookup may fill localizedCaption even when the second fails, but both values are
    // used only when both lookups succeed.
    if (LocalizedTextHook && LocalizedTextHook("gametext/general.txt", "ERROR", localizedCaption) &&
        LocalizedTextHook("gametext/errors.txt", "GENERICFILEERROR", localizedText)) {
        caption = localizedCaption;
        boxText = localizedText;
    }
    FinishReport(text, boxText, caption);
}
