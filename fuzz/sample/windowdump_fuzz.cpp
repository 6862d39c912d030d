// Window dumps (xwd files) read into pictures and written as PNG in memory.

#include "samplepicture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    RgbImage image;
    std::string error;
    if (ReadWindowDump(bytes, "fuzz", image, error)) {
        volatile uint8_t last = image.Rgb.back();
        (void)last;
    }
    return 0;
}
