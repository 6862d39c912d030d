/*
 * Opens the program log and a companion screen.log in the same folder, and copies every log write
 * to standard error. It also keeps the on-screen lines in a fixed ring that is read by an index
 * counted from the oldest entry. AddScreenLine advances Newest and, once the ring is full, moves
 * Oldest to one past it. Slot then maps a reader's index onto the ring. The free functions
 * WriteLog and WriteLogNumber reach the single instance through BKLog.
 */
#include "logfile.h"

#include "fatalerror.h"
#include "fileopen.h"
#include "nativepath.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LogFile* BKLog = nullptr;

namespace {

// Creates or empties the file with permission 0644. A log that cannot be
// opened is not written, and writes to it have no effect; a pipe or a device
// where the file belongs is not opened at all, and standard error says so
// once, since such a log would otherwise go missing without a trace.
std::FILE* CreateLogStream(const String& name)
{
    String error;
    const String path = ResolvePath(name);
    int fd = OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, 0644, error);
    std::FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    // fdopen failed, so the descriptor is closed here rather than left open.
    if (fd >= 0 && !f)
        ::close(fd);
    struct stat st;
    // The message is printed only when something other than a regular file already stands at the
    // path; a plain open failure stays silent.
    if (!f && stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        std::fprintf(stderr, "Log not written: %s\n", error.c_str());
    return f;
}

}  // namespace

LogFile::LogFile(const String& fileName)
{
    Log = CreateLogStream(fileName);
    // Both separators are accepted; with neither, screen.log is created in the current directory.
    size_t separator = fileName.find_last_of("/\\");
    String folder = separator == String::npos ? String() : fileName.substr(0, separator + 1);
    ScreenLog = CreateLogStream(folder + "screen.log");
    std::time_t now = std::time(nullptr);
    char timeText[64] = "";
    // ctime can return null; timeText then stays empty and the header keeps only the trailing
    // blank line.
    if (const char* t = std::ctime(&now))
        std::snprintf(timeText, sizeof timeText, "%s", t);
    WriteToLog(String("Brakkon - LogFile\n") + timeText + "\n");
}

LogFile::~LogFile()
{
    WriteToLog("\n\nLogFile closed\n");
    if (Log)
        std::fclose(Log);
    if (ScreenLog)
        std::fclose(ScreenLog);
}

void LogFile::WriteToLog(const String& text)
{
    if (Log) {
        std::fwrite(text.data(), 1, text.size(), Log);
        std::fflush(Log);
    }
    // The standard error copy is written even when the log file could not be opened.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void LogFile::WriteNumberToLog(double value) { WriteToLog(FormatSignificant(value, 8)); }

void LogFile::AddScreenLine(const String& text, int color)
{
    Newest = static_cast<int16_t>(Newest + 1);
    // The ring wraps: with Capacity 35 and Newest 34, the next line goes to slot 0.
    if (Newest >= Capacity)
        Newest = 0;
    NumLines = static_cast<int16_t>(NumLines + 1);
    // Once the ring is full, Oldest is the slot after the one just written, so Newest 0 gives
    // Oldest 1.
    if (NumLines > Capacity) {
        NumLines = static_cast<int16_t>(Capacity);
        int oldest = Newest + 1;
        if (oldest >= Capacity)
            oldest -= Capacity;
        Oldest = static_cast<uint16_t>(oldest);
    }
    Lines[Newest].Text = text;
    Lines[Newest].Color = color;
    Lines[Newest].Age = 0.0f;
}

void LogFile::AddScreenLineNumber(double value, int color) { AddScreenLine(FormatSignificant(value, 8), color); }

int LogFile::Slot(uint16_t index) const
{
    int slot = Oldest + index;
    if (slot >= Capacity)
        slot -= Capacity;
    return slot;
}

String LogFile::GetScreenLine(uint16_t index) const
{
    if (index >= NumLines)
        return "xxx INVALID!!! xxx";
    return Lines[Slot(index)].Text;
}

int LogFile::GetScreenLineColor(uint16_t index) const
{
    if (index >= NumLines)
        return 0xFFFFFF;
    return Lines[Slot(index)].Color;
}

float LogFile::GetScreenLineAge(uint16_t index) const
{
    if (index >= NumLines)
        return 0.0f;
    return Lines[Slot(index)].Age;
}

void LogFile::AgeScreenLines(float seconds)
{
    for (int i = 0; i < NumLines; ++i)
        Lines[Slot(static_cast<uint16_t>(i))].Age += seconds;
}

void LogFile::ClearScreenLines()
{
    NumLines = 0;
    Oldest = 0;
    Newest = -1;
}

void WriteLog(const String& text)
{
    if (BKLog)
        BKLog->WriteToLog(text);
}

void WriteLogNumber(double value)
{
    if (BKLog)
        BKLog->WriteNumberToLog(value);
}
