#pragma once
// A property check of a fuzz target: it stops the run with the line it failed
// on, and libFuzzer saves the input.

#include <cstdio>
#include <cstdlib>

inline void Check(bool condition, int line = __builtin_LINE())
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
