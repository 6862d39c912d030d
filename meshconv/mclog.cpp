#include "mclog.h"

#include "fileopen.h"

#include <ctime>

LogFile* BKLog = nullptr;

namespace {

// A log that cannot be opened (a pipe or a device where the file belongs is
// not opened at all) is not written, and standard error says so once.
FILE* CreateLogStream(const String& fileName)
{
    String error;
    FILE* f = OpenFileStream(fileName, "w", error);
    if (!f)
        std::fprintf(stderr, "Log not written: %s\n", error.c_str());
    return f;
}

}  // namespace

LogFile::LogFile(const String& fileName) : file_(CreateLogStream(fileName))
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
