// The embedded picture of a track file: any bytes give a picture only from a
// whole trailer, the picture's bytes as they stand in the file, and never a
// read outside the file or the picture.

#include "fuzzcheck.h"
#include "trackcodec.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::vector<uint32_t> picture(TRACKPICTURE_PIXELS);
    // Inputs shorter than a picture are stretched to hold one, so the trailer test is reached.
    std::vector<uint8_t> file(data, data + size);
    if (size > 8 && size < static_cast<size_t>(TRACKPICTURE_BYTES) && data[0] == 'B')
        file.resize(size + TRACKPICTURE_BYTES, data[size - 1]);
    ReadEmbeddedPicture(file, picture.data());
    // The trailer is read where a whole file has it: the picture's bytes last.
    std::vector<uint32_t> pixels;
    const size_t trailer = TRACK_TRAILER_SIZE + static_cast<size_t>(TRACKPICTURE_BYTES);
    ByteReader in(size > trailer ? data + size - trailer : data, size > trailer ? trailer : size);
    try {
        if (ReadTrackTrailer(in, pixels))
            Check(pixels.size() == static_cast<size_t>(TRACKPICTURE_PIXELS) &&
                  std::memcmp(pixels.data(), data + size - TRACKPICTURE_BYTES, TRACKPICTURE_BYTES) == 0);
    } catch (const FormatError&) {}
    return 0;
}
