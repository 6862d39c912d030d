// Tile files and stunt files are outside input: any bytes must end in the
// readers' own reports, never in a read past the text, a write past a table
// or a loop without end. Each reader reads as in a program of its own, whose
// first report ends it.

#include "fieldinfo.h"
#include "fuzzgame.h"
#include "stuntdef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("TrkData/Tiles/fuzz.bfl", data, size);
    WriteFuzzFile("TrkData/Tiles/fuzz.bst", data, size);
    ReadsWithoutReport([] { (void)ReadFieldInfo("fuzz.bfl"); });
    TILEFILE tile;
    if (ReadsWithoutReport([&] { tile = ReadTileFile("fuzz.bfl"); }) &&
        tile.VegetationSets.size() > MAX_VEGETATION_SETS)
        __builtin_trap();
    std::vector<STUNTDEFINITION> defs;
    if (ReadsWithoutReport([&] { defs = ReadStuntDefinitions("fuzz.bfl"); }) && defs.size() > MAX_STUNT_DEFS)
        __builtin_trap();
    return 0;
}
