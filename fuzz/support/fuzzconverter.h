#pragma once
// The converter (meshconv) quiet for a fuzz run: its console writes go
// nowhere, its key waits meet the end of an empty input, and its ends of the
// process throw ConverterExit instead (mcconsole.h). Link meshconvlib.

#include "mcconsole.h"

#include <cstdio>
#include <iostream>
#include <streambuf>

// Once per process, before the converter's first report.
inline void QuietConverter()
{
    class NullBuffer : public std::streambuf {
    protected:
        int overflow(int c) override { return c; }
    };
    static NullBuffer null;
    std::cout.rdbuf(&null);
    if (!std::freopen("/dev/null", "r", stdin))
        __builtin_trap();
    SetEndProcessHook([](int) {});
}
