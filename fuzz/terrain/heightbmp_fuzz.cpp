// Height bitmaps are outside input: any bytes are refused with a FormatError
// or give exactly width x height finite values, allocated only after the
// header was checked against the file's size.

#include "bytereader.h"
#include "heightbmp.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        const HeightPicture p = ReadHeightBitmap(bytes, 1.0f, "fuzz.bmp");
        if (p.Values.size() != static_cast<size_t>(p.Width) * static_cast<size_t>(p.Height))
            std::abort();
        if (p.Values.size() > size)
            std::abort();
        for (float v : p.Values)
            if (!std::isfinite(v) || v < -100.5f || v > 100.5f)
                std::abort();
    } catch (const FormatError&) {}
    return 0;
}
