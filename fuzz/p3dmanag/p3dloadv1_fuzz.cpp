// The old P3D reader: every input is read as the body of a version 1 file.
#include "fuzztempfile.h"
#include "p3dreadcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputPath(".v1.p3d");
    WriteFuzzInput(path, data, size, "P3D\x01", 4);
    LoadAndRoundTrip(path);
    return 0;
}
