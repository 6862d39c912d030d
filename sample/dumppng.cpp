// dumppng <window dump> <png>: the sample run's picture of the viewer as PNG.
#include "bytereader.h"
#include "samplepicture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dumppng <window dump (xwd)> <picture.png>\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    RgbImage image;
    std::string error;
    if (!LoadFileBytes(argv[1], MAX_WINDOW_DUMP_BYTES, bytes, error) || !ReadWindowDump(bytes, argv[1], image, error) ||
        !SavePng(argv[2], image, error)) {
        std::fprintf(stderr, "dumppng: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
