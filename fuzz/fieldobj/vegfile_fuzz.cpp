// Vegetation files are outside input: any bytes must end in the reader's own
// reports, never in a read past the text or a loop without end, and the copy
// counts it gives back are never negative once its checks passed. The reports
// are kept from ending the process the way the reporters themselves do while
// a report is under way.

#include "fuzzgame.h"
#include "bkfileop.h"
#include "fatalerror.h"
#include "path.h"
#include "vegfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile("TrkData/Vegetat/fuzz.veg", data, size);
    for (int option = 0; option <= 4; ++option) {
        InFatalError = 1;
        const VEGETATIONVALUES v = ReadVegetationFile("fuzz.veg", option);
        CloseLeftOpenFile();
        InFatalError = 0;
        (void)v;
    }
    return 0;
}
