// The vegetation editor's reading of a tile is outside input: any bytes must
// end in the reader's own reports, never in a read past the head buffer or the
// set table or a loop without end. The reports are kept from ending the
// process the way the reporters themselves do while a report is under way.

#include "bkfileop.h"
#include "fatalerror.h"
#include "path.h"
#include "vegsection.h"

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
        auto* r = new std::string("/tmp/brakkon_vegfuzz_" + std::to_string(getpid()));
        mkdir(r->c_str(), 0700);
        mkdir((*r + "/TrkData").c_str(), 0700);
        mkdir((*r + "/TrkData/Tiles").c_str(), 0700);
        BKDir = new BrakkonDirectory(*r);
        std::atexit([] {
            std::remove((GameRoot() + "/TrkData/Tiles/fuzz.bfl").c_str());
            rmdir((GameRoot() + "/TrkData/Tiles").c_str());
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
    FILE* f = std::fopen((GameRoot() + "/TrkData/Tiles/fuzz.bfl").c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    InFatalError = 1;
    PForgeInfo = PFORGEINFO{};
    if (ReadTileHead("fuzz.bfl") && TileHead.size() > TILE_HEAD_SIZE)
        __builtin_trap();
    LoadVegetationSets("fuzz.bfl", false);
    if (!FileName.empty())
        BKfclose();
    if (PForgeInfo.NumSets < 0 || PForgeInfo.NumSets > MAX_EDITOR_VEG_SETS)
        __builtin_trap();
    return 0;
}
