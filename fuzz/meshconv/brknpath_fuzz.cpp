// The converter's own brknpath.ini reader on any content: it either ends the
// program with its report (which here goes on to the next input) or takes a
// root that is a folder, named in full, which it can change into.

#include "fuzzcheck.h"
#include "fuzzconverter.h"
#include "fuzzscratch.h"
#include "keepfolder.h"
#include "mcdir.h"
#include "nativepath.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietConverter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = FuzzScratchFolder("brknpath");
    FILE* f = std::fopen((folder / "brknpath.ini").c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    KeepWorkingFolder keep;
    std::filesystem::current_path(folder);
    try {
        BrakkonDirectory directory;
        const String root = directory.GetRootDirectory();
        Check(!root.empty() && root.front() == '/' && IsDirectory(root));
        directory.ChangeDir("ROOT");
        Check(std::filesystem::equivalent(std::filesystem::current_path(), root));
    } catch (const ConverterExit&) {
    }
    BKDir = nullptr;
    return 0;
}
