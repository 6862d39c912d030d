// The vegetation editor's reading of a tile is outside input: any bytes must
// end in the reader's own reports, never in a read past the head buffer or the
// set table or a loop without end. A report ends the input, as it ends the
// program.

#include "fuzzgame.h"
#include "vegsection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("TrkData/Tiles/fuzz.bfl", data, size);
    PForgeInfo = PFORGEINFO{};
    if (ReadTileHead("fuzz.bfl") && TileHead.size() > TILE_HEAD_SIZE)
        __builtin_trap();
    if (!ReadsWithoutReport([] { LoadVegetationSets("fuzz.bfl", false); }))
        return 0;
    if (PForgeInfo.NumSets < 0 || PForgeInfo.NumSets > MAX_EDITOR_VEG_SETS)
        __builtin_trap();
    return 0;
}
