#include "mclog.h"

#include <ctime>

LogFile* BKLog = nullptr;

LogFile::LogFile(const String& fileName) : file_(std::fopen(fileName.c_str(), "w"))
{
    BKLog = this;
    std::time_t now = std::time(nullptr);
    char stamp[64] = "";
    std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y\n", std::localtime(&now));
    WriteToLog("Brakkon - LogFile\n");
    WriteToLog(stamp);
    WriteToLog("\n");
}

LogFile::~LogFile()
{
    WriteToLog("\n\nLogFile planmaeßig beendet\n");
    if (file_)
        std::fclose(file_);
    if (BKLog == this)
        BKLog = nullptr;
}

void LogFile::WriteToLog(const String& text)
{
    if (file_)
        std::fwrite(text.data(), 1, text.size(), file_);
}

void CloseLog()
{
    delete BKLog;
    BKLog = nullptr;
}
