// Vegetation files are outside input: any bytes must end in the reader's own
// reports, never in a read past the text or a loop without end, and the copy
// counts it gives back are never negative once its checks passed. The game
// database is the sample game's, loaded once, as the programs that read
// vegetation files have theirs. A report ends the input, as it ends the
// program (the reports do not depend on the vegetation option).

#include "fuzzcheck.h"
#include "fuzzgame.h"
#include "gamedbs.h"
#include "samplegame.h"
#include "vegfile.h"

#include <cstddef>
#include <cstdint>

namespace {

void LoadGameDatabase()
{
    static const bool once = [] {
        KeepWorkingFolder keep;
        WriteSampleTree(FuzzGameRoot());
        BKValue = new GameDatabase();
        return true;
    }();
    (void)once;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadGameDatabase();
    WriteFuzzFile("TrkData/Vegetat/fuzz.veg", data, size);
    for (int option = 0; option <= 4; ++option) {
        VEGETATIONVALUES v;
        if (!ReadsWithoutReport([&] { v = ReadVegetationFile("fuzz.veg", option); }))
            return 0;
        Check(v.MinCopies >= 0 && v.MaxCopies >= 0);
    }
    return 0;
}
