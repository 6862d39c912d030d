#pragma once
// The fuzz input as a file: the readers under test take file names.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline const std::string& FuzzInputPath(const char* suffix)
{
    static std::string path = "/tmp/brakkon_fuzz_" + std::to_string(getpid()) + suffix;
    static bool cleanup = [] {
        std::atexit([] {
            std::remove(path.c_str());
            std::remove((path + ".again").c_str());
        });
        return true;
    }();
    (void)cleanup;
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
