#pragma once
// A game folder of the fuzz run's own below /tmp with BKDir on it (removed when
// the run ends), the input written as one of its files before every run, and
// the file layer's slot closed after a reader stopped on a report.

#include "bkfileop.h"
#include "path.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

inline const std::string& FuzzGameRoot()
{
    // Kept to the very end: the clean-up at exit still needs it.
    static const std::string* root = [] {
        auto* r = new std::string("/tmp/brakkon_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(*r + "/TrkData/Tiles");
        BKDir = new BrakkonDirectory(*r);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzGameRoot(), ignored);
        });
        return r;
    }();
    return *root;
}

// Writes the input as a file below the game root, e.g. "TrkData/Tiles/fuzz.bfl".
inline void WriteFuzzFile(const std::string& relative, const uint8_t* data, size_t size)
{
    const std::string path = FuzzGameRoot() + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Closes the file a reader left open when its report returned.
inline void CloseLeftOpenFile()
{
    if (!FileName.empty())
        BKfclose();
}
