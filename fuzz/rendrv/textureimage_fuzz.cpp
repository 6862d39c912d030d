// Texture files from outside (.tga, .dds) decoded with and without mip levels,
// every level locked.

#include "textureimage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    // Each input is decoded twice, first without and then with mip levels; a refused decode skips
    // only that pass.
    for (bool mipmaps : {false, true}) {
        TextureImage image;
        std::string error;
        if (!image.Decode(bytes, "fuzz", mipmaps, error))
            continue;
        // Levels run from 0 up to and including LevelCount; a level whose lock gives null is
        // skipped.
        for (int level = 0; level <= image.LevelCount(); ++level) {
            int w = 0, h = 0, pitch = 0;
            if (uint8_t* p = image.LockLevel(level, w, h, pitch)) {
                // Reading the last byte of the last row checks that the lock covers 4 bytes per
                // pixel, e.g. a 16x16 level with pitch 64 reads offset 15*64+63=1023; volatile
                // keeps the read.
                volatile uint8_t last =
                    p[static_cast<size_t>(h - 1) * static_cast<size_t>(pitch) + static_cast<size_t>(w) * 4 - 1];
                (void)last;
                image.UnlockLevel(level);
            }
        }
    }
    return 0;
}
