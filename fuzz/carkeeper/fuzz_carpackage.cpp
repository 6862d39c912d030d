// Car packages come from anywhere: the directory reader must refuse anything
// it cannot use without reading outside the data, and every entry it accepts
// must name a file below its folder and data inside the package.
#include "carpackage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        ByteReader reader(data, size, "fuzz.bpk");
        for (const CarPackageEntry& entry : ReadCarPackageDirectory(reader, size)) {
            std::string problem;
            if (!CheckCarPackageName(entry.name, problem))
                std::abort();
            if (entry.offset < 0 || entry.size < 0 ||
                static_cast<size_t>(entry.offset) + static_cast<size_t>(entry.size) > size)
                std::abort();
        }
    } catch (const FormatError&) {}
    return 0;
}
