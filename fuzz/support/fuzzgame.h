#pragma once
// A game folder of the fuzz run's own (a scratch folder, fuzzscratch.h) with
// BKDir on it, the input written as one of its files before every run, the
// file layer's slot closed after a reader stopped on a report, and a reader
// run as a program runs it, ended by its first report.

#include "bkfileop.h"
#include "fuzzreports.h"
#include "fuzzscratch.h"
#include "keepfolder.h"
#include "path.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

inline const std::string& FuzzGameRoot()
{
    static const std::string* root = [] {
        auto* r = new std::string(FuzzScratchFolder("game").string());
        std::filesystem::create_directories(*r + "/TrkData/Tiles");
        BKDir = new BrakkonDirectory(*r);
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

// Closes the file a reader left open when a report ended it.
inline void CloseLeftOpenFile()
{
    if (!FileName.empty())
        BKfclose();
}

// Runs a reader as a program runs it, whose first fatal report ends it: false
// when a report ended the reader (its file closed, so that the next reader
// starts as a program does). What a reader left after a report is a state no
// program reaches, and is not judged.
template <class Reader>
bool ReadsWithoutReport(Reader&& read)
{
    ContinueAfterFatalReports();
    try {
        read();
        return true;
    } catch (const FatalReportEnded&) {
        CloseLeftOpenFile();
        return false;
    }
}
