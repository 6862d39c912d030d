// Tile files and stunt files are outside input: any bytes must end in the
// readers' own reports, never in a read past the text, a write past a table
// or a loop without end. The reports are kept from ending the process the way
// the reporters themselves do while a report is under way.

#include "bkfileop.h"
#include "fatalerror.h"
#include "fieldinfo.h"
#include "path.h"
#include "stuntdef.h"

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
    // Kept to the very end: the clean-up at exit still needs it.
    static const std::string* root = [] {
        auto* r = new std::string("/tmp/brakkon_tilefuzz_" + std::to_string(getpid()));
        mkdir(r->c_str(), 0700);
        mkdir((*r + "/TrkData").c_str(), 0700);
        mkdir((*r + "/TrkData/Tiles").c_str(), 0700);
        BKDir = new BrakkonDirectory(*r);
        std::atexit([] {
            std::remove((GameRoot() + "/TrkData/Tiles/fuzz.bfl").c_str());
            std::remove((GameRoot() + "/TrkData/Tiles/fuzz.bst").c_str());
            rmdir((GameRoot() + "/TrkData/Tiles").c_str());
            rmdir((GameRoot() + "/TrkData").c_str());
            rmdir(GameRoot().c_str());
        });
        return r;
    }();
    return *root;
}

void Write(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen((GameRoot() + "/TrkData/Tiles/" + name).c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void CloseLeftOpenFile()
{
    if (!FileName.empty())
        BKfclose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Write("fuzz.bfl", data, size);
    Write("fuzz.bst", data, size);
    InFatalError = 1;
    (void)ReadFieldInfo("fuzz.bfl");
    CloseLeftOpenFile();
    const TILEFILE tile = ReadTileFile("fuzz.bfl");
    CloseLeftOpenFile();
    if (tile.VegetationSets.size() > MAX_VEGETATION_SETS)
        __builtin_trap();
    const std::vector<STUNTDEFINITION> defs = ReadStuntDefinitions("fuzz.bfl");
    CloseLeftOpenFile();
    if (defs.size() > MAX_STUNT_DEFS)
        __builtin_trap();
    InFatalError = 0;
    return 0;
}
