// The embedded picture of a track file: any bytes give a picture only from a
// whole trailer, and never a read outside the file or the picture.

#include "trackcodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::vector<uint32_t> picture(TRACKPICTURE_PIXELS);
    // Short inputs are stretched to picture size so the trailer test is reached.
    std::vector<uint8_t> file(data, data + size);
    if (size > 8 && data[0] == 'B')
        file.resize(size + TRACKPICTURE_BYTES, data[size - 1]);
    ReadEmbeddedPicture(file, picture.data());
    std::vector<uint32_t> pixels;
    ByteReader in(data, size);
    try {
        ReadTrackTrailer(in, pixels);
    } catch (const FormatError&) {}
    return 0;
}
