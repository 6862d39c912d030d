// The preview picture of a loaded package is read from the package's own files.
#include "carpreview.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        ByteReader reader(data, size, "preview.bmp");
        PreviewImage image = ReadPreviewBitmap(reader);
        if (image.rgb.size() != static_cast<size_t>(image.width) * image.height * 3)
            std::abort();
    } catch (const FormatError&) {}
    return 0;
}
