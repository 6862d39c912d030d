#pragma once
// Records what a fatal report does in a child process: every message box,
// beep and service hook becomes one line of an events file, and the log is
// written into the same folder. The parent reads both after the child ended.

#include "fatalerror.h"
#include "logfile.h"
#include "messagebox.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

class ReportCapture {
public:
    explicit ReportCapture(const ScratchDir& dir) : dir_(dir) { EventsPath() = dir / "events.txt"; }

    // Called in the child before the report: a log, box and beep handlers.
    void Arm(bool withLog = true) const
    {
        if (withLog)
            BKLog = new LogFile(dir_ / "test.log");
        SetMessageBoxHandler([](const std::string& text, const std::string& caption) {
            Event("box[" + caption + "]" + text + "[end]");
        });
        SetBeepHandler([] { Event("beep"); });
    }

    std::string Events() const { return dir_.Read("events.txt"); }
    std::string Log() const { return dir_.Read("test.log"); }

    static void Event(const std::string& what)
    {
        if (std::FILE* f = std::fopen(EventsPath().c_str(), "a")) {
            std::fprintf(f, "%s\n", what.c_str());
            std::fclose(f);
        }
    }

    static std::string& EventsPath()
    {
        static std::string path;
        return path;
    }

private:
    const ScratchDir& dir_;
};

// Forty beeps as the events file shows them.
inline std::string FortyBeeps()
{
    std::string s;
    for (int i = 0; i < 40; ++i)
        s += "beep\n";
    return s;
}

inline int CountOf(const std::string& haystack, const std::string& needle)
{
    int n = 0;
    for (size_t p = haystack.find(needle); p != std::string::npos; p = haystack.find(needle, p + 1))
        ++n;
    return n;
}

// Runs the misuse in a child armed without a log and expects it to end the
// program as a fatal report whose events hold `expected`.
inline void ExpectFatalReport(const std::string& what, const std::function<void(const ScratchDir&)>& misuse,
                              const std::string& expected)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm(false);
            misuse(dir);
        },
        testing::ExitedWithCode(255), "")
        << what;
    EXPECT_NE(capture.Events().find(expected), std::string::npos) << what << "\n" << capture.Events();
}

inline void ExpectFatalReport(const std::string& what, void (*misuse)(), const std::string& expected)
{
    const auto inFolder = [misuse](const ScratchDir&) { misuse(); };
    ExpectFatalReport(what, inFolder, expected);
}
