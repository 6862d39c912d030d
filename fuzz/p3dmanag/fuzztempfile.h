#pragma once
// The fuzz input as a file: the readers under test take file names.

#include "fuzzscratch.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The input's file in a scratch folder of the run, named with the suffix.
inline const std::string& FuzzInputPath(const char* suffix)
{
    static const std::string path = (FuzzScratchFolder("input") / (std::string("input") + suffix)).string();
    return path;
}

inline void WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size, const char* prefix = "",
                           size_t prefixSize = 0)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(prefix, 1, prefixSize, f);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}
