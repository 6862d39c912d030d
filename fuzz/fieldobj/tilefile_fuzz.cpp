// Tile files and stunt files are outside input: any bytes must end in the
// readers' own reports, never in a read past the text, a write past a table
// or a loop without end. The reports are kept from ending the process the way
// the reporters themselves do while a report is under way.

#include "fuzzgame.h"
#include "bkfileop.h"
#include "fatalerror.h"
#include "fieldinfo.h"
#include "path.h"
#include "stuntdef.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("TrkData/Tiles/fuzz.bfl", data, size);
    WriteFuzzFile("TrkData/Tiles/fuzz.bst", data, size);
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
