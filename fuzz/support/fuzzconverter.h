#pragma once
// The converter (meshconv) quiet for a fuzz run: its console writes go
// nowhere, its key waits meet the end of an empty input, and its ends of the
// process throw ConverterExit instead (mcconsole.h). Link meshconvlib.

#include "mcconsole.h"

#include <cstdio>
#include <iostream>
#include <streambuf>

#include <unistd.h>

// Once per process, before the converter's first report.
inline void QuietConverter()
{
    class NullBuffer : public std::streambuf {
    protected:
        int overflow(int c) override { return c; }
    };
    static NullBuffer null;
    std::cout.rdbuf(&null);
    // Standard input becomes an empty pipe (its writing end closed at once), not
    // one of the machine's devices.
    int ends[2];
    if (pipe(ends) != 0 || close(ends[1]) != 0 || dup2(ends[0], STDIN_FILENO) < 0 || close(ends[0]) != 0)
        __builtin_trap();
    std::clearerr(stdin);
    SetEndProcessHook([](int) {});
}
