#pragma once
// The converter's log file: the older, quiet version (writes go into the file
// only, no flush after each write, no echo).

#include <cstdio>
#include <string>

using String = std::string;

class LogFile {
public:
    explicit LogFile(const String& fileName);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void WriteToLog(const String& text);

private:
    FILE* file_;
};

extern LogFile* BKLog;

// Deletes the log (its closing line is written) and sets BKLog null.
void CloseLog();
