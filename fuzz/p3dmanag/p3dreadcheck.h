#pragma once
// Loads a P3D file and, when the library takes it, checks that writing it,
// reading that back and writing again gives the same bytes.

#include "p3dmanag2.h"

#include <cstdio>

inline void IgnoreReport(const String&) {}

inline void LoadAndRoundTrip(const std::string& path)
{
    P3DSetFailureHandler(IgnoreReport);
    try {
        if (P3DLoad(path) != 0)
            return;
        std::vector<uint8_t> first = P3DBuildFile();
        std::string again = path + ".again";
        FILE* f = std::fopen(again.c_str(), "wb");
        std::fwrite(first.data(), 1, first.size(), f);
        std::fclose(f);
        if (P3DLoad(again) != 0)
            __builtin_trap();
        if (P3DBuildFile() != first)
            __builtin_trap();
    } catch (const P3DFailure&) {
        // A report of the library: the file is refused.
    }
}
