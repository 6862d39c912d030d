#pragma once
// Fatal reports of a fuzz run end in an exception and show no box, so the
// target catches FatalReportEnded and goes on with the next input.

#include "fatalerror.h"
#include "messagebox.h"

#include <string>

struct FatalReportEnded {};

// Once per process.
inline void ContinueAfterFatalReports()
{
    static const bool once = [] {
        FatalEndHook = [] { throw FatalReportEnded{}; };
        SetMessageBoxHandler([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)once;
}
