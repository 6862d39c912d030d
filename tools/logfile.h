#pragma once
// The program's log, behind the global pointer BKLog (null before it is
// created and after it is deleted; every writer tests it first). Every write
// goes to the log file at once (flushed) and, as a copy, to standard error.
// The log also keeps a ring of the newest 35 screen lines with a colour and an
// age, which the engine draws over the scene.

#include "bkstring.h"

#include <cstdint>
#include <cstdio>

constexpr uint16_t LOG_SCREENLINES = 35;

struct SCREENLINE {
    String Text;
    int32_t Color = 0;  // 0x00RRGGBB
    float Age = 0.0f;   // seconds since the line was added
};

class LogFile {
public:
    // Creates (or empties) the log file and the empty "screen.log" in its folder, and
    // writes the header "Brakkon - LogFile\n", the ctime line and "\n".
    explicit LogFile(const String& fileName);
    // Writes "\n\nLogFile closed\n" and closes both files.
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void WriteToLog(const String& text);
    // The value with 8 significant digits, as gcvt formats it.
    void WriteNumberToLog(double value);

    void AddScreenLine(const String& text, int color);
    void AddScreenLineNumber(double value, int color);
    int16_t GetNumScreenLines() const { return NumLines; }
    // Line index counted from the oldest (0); out of range gives
    // "xxx INVALID!!! xxx", colour 0xFFFFFF and age 0.
    String GetScreenLine(uint16_t index) const;
    int GetScreenLineColor(uint16_t index) const;
    float GetScreenLineAge(uint16_t index) const;
    void AgeScreenLines(float seconds);
    void ClearScreenLines();
    void SetScreenLinesPermanent(bool permanent) { Permanent = permanent ? 1 : 0; }
    bool AreScreenLinesPermanent() const { return Permanent != 0; }
    void SetScreenLinePosition(int x, int y)
    {
        X = x;
        Y = y;
    }
    void ResetScreenLinePosition()
    {
        X = 10;
        Y = 10;
    }
    int GetScreenLineX() const { return X; }
    int GetScreenLineY() const { return Y; }
    void SetNumVisibleScreenLines(uint16_t count) { VisibleLines = count; }
    uint16_t GetNumVisibleScreenLines() const { return VisibleLines; }

private:
    int Slot(uint16_t index) const;

    std::FILE* Log = nullptr;
    std::FILE* ScreenLog = nullptr;
    uint16_t Capacity = LOG_SCREENLINES;
    uint16_t VisibleLines = LOG_SCREENLINES;
    int16_t NumLines = 0;
    uint16_t Oldest = 0;
    int16_t Newest = -1;
    SCREENLINE Lines[LOG_SCREENLINES];
    int32_t X = 10;
    int32_t Y = 10;
    unsigned char Permanent = 0;
};

extern LogFile* BKLog;

// Writes through BKLog when the log exists; nothing otherwise.
void WriteLog(const String& text);
void WriteLogNumber(double value);
