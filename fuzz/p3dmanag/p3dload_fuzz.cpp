// The P3D reader on any bytes: refuse or read, and what it reads writes back
// to the same bytes.
#include "fuzztempfile.h"
#include "p3dreadcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputPath(".p3d");
    WriteFuzzInput(path, data, size);
    LoadAndRoundTrip(path);
    return 0;
}
