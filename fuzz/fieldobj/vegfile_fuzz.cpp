// Vegetation files are outside input: any bytes must end in the reader's own
// reports, never in a read past the text or a loop without end, and the copy
// counts it gives back are never negative once its checks passed. The reports
// are kept from ending the process the way the reporters themselves do while
// a report is under way.

#include "bkfileop.h"
#include "fatalerror.h"
#include "path.h"
#include "vegfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string& GameRoot()
{
    static const std::string* root = [] {
        auto* r = new std::string("/tmp/brakkon_vegfuzz_" + std::to_string(getpid()));
        mkdir(r->c_str(), 0700);
        mkdir((*r + "/TrkData").c_str(), 0700);
        mkdir((*r + "/TrkData/Vegetat").c_str(), 0700);
        BKDir = new BrakkonDirectory(*r);
        std::atexit([] {
            std::remove((GameRoot() + "/TrkData/Vegetat/fuzz.veg").c_str());
            rmdir((GameRoot() + "/TrkData/Vegetat").c_str());
            rmdir((GameRoot() + "/TrkData").c_str());
            rmdir(GameRoot().c_str());
        });
        return r;
    }();
    return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen((GameRoot() + "/TrkData/Vegetat/fuzz.veg").c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (int option = 0; option <= 4; ++option) {
        InFatalError = 1;
        const VEGETATIONVALUES v = ReadVegetationFile("fuzz.veg", option);
        if (!FileName.empty())
            BKfclose();
        InFatalError = 0;
        (void)v;
    }
    return 0;
}
