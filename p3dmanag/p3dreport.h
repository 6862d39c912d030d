#pragma once
// The library's own failure reports (standard output, exit code -1).

#include "p3dmanag2.h"

// "Error!" with the message and a named value.
[[noreturn]] void P3DErrorReport(const String& message, const String& valueName, const String& value, int line);
// "Error!\nAnnahme '...' nicht zutreffend!" for a failed check.
[[noreturn]] void P3DAssertReport(const String& condition, int line);
// A model beyond a limit of the format.
[[noreturn]] void P3DLimitReport(const String& message, int line);
// Any other report, already formatted.
[[noreturn]] void P3DFail(const String& report);

#define P3DASSERT(cond)                                                                                                \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            P3DAssertReport(#cond, __LINE__);                                                                          \
    } while (0)
