// Window dumps read with the bounded reader, PNG written with stb_image_write.

#include "samplepicture.h"

#include "bytereader.h"
#include "filesave.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

// Only version 7 is read, the header holds at least 100 bytes, and pictures must be Z-pixmap true-
// or direct-colour; each colour table entry is 12 bytes, and neither side may exceed 16384.
constexpr uint32_t DUMP_VERSION = 7;
constexpr uint32_t DUMP_HEADER_SIZE = 100;  // 25 values of 32 bits, then the window's name
constexpr uint32_t Z_PIXMAP = 2;
constexpr uint32_t TRUE_COLOR = 4, DIRECT_COLOR = 5;
constexpr uint32_t COLOUR_ENTRY_SIZE = 12;
constexpr uint32_t MAX_SIDE = 16384;

// Reads one 32-bit value stored high byte first, as every dump header word is read.
uint32_t BigEndian(ByteReader& r)
{
    uint8_t b[4];
    r.Bytes(b, 4);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// The 8-bit channel that a mask picks out of a pixel.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    // A zero mask gives 0, which also keeps __builtin_ctz from being called on 0.
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctz(mask);
    const uint32_t top = mask >> shift;
    // The field is scaled to 0..255: mask 0xF800 has shift 11 and top 31, so a field of 31 gives
    // 255 and 16 gives 131.
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

bool ReadWindowDump(const std::vector<uint8_t>& bytes, const std::string& source, RgbImage& image, std::string& error)
{
    try {
        ByteReader r(bytes, source);
        uint32_t h[25];
        // The 25 header words are read whole; fields are then picked by their index.
        for (uint32_t& v : h)
            v = BigEndian(r);
        const uint32_t headerSize = h[0], version = h[1], format = h[2], width = h[4], height = h[5], byteOrder = h[7],
                       bitsPerPixel = h[11], bytesPerLine = h[12], visual = h[13], red = h[14], green = h[15],
                       blue = h[16], colours = h[19];
        if (version != DUMP_VERSION || headerSize < DUMP_HEADER_SIZE)
            r.Fail("not an X window dump");
        if (format != Z_PIXMAP || (visual != TRUE_COLOR && visual != DIRECT_COLOR) ||
            (bitsPerPixel != 24 && bitsPerPixel != 32))
            r.Fail("only true-colour dumps of 24 or 32 bits a pixel are read");
        // Each row must hold width pixels; with sides at most 16384 and at most 4 bytes a pixel,
        // the product fits in 32 bits.
        if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE ||
            bytesPerLine < width * (bitsPerPixel / 8))
            r.Fail("bad picture size");
        // The header size covers the window name, so the colour table starts right after it.
        r.Seek(headerSize);
        // Dividing the remaining bytes avoids overflowing colours times 12.
        if (colours > r.Remaining() / COLOUR_ENTRY_SIZE)
            r.Fail("colour table cut short");
        r.Skip(colours * COLOUR_ENTRY_SIZE);
        // The 64-bit product keeps a huge bytesPerLine times height from wrapping.
        if (static_cast<uint64_t>(bytesPerLine) * height > r.Remaining())
            r.Fail("picture cut short");
        const uint8_t* pixels = r.Data() + r.Position();
        const uint32_t pixelBytes = bitsPerPixel / 8;
        image.Width = static_cast<int>(width);
        image.Height = static_cast<int>(height);
        image.Rgb.resize(static_cast<size_t>(width) * height * 3);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = pixels + static_cast<size_t>(y) * bytesPerLine + x * pixelBytes;
                uint32_t v = 0;
                // Bytes are assembled into one value per pixel: with byte order 0, bytes 10 20 30
                // give 0x302010, otherwise 0x102030.
                for (uint32_t i = 0; i < pixelBytes; ++i)  // byte order 0: least significant byte first
                    v |= uint32_t{p[i]} << (8 * (byteOrder == 0 ? i : pixelBytes - 1 - i));
                uint8_t* out = &image.Rgb[(static_cast<size_t>(y) * width + x) * 3];
                out[0] = Channel(v, red), out[1] = Channel(v, green), out[2] = Channel(v, blue);
            }
        return true;
    } catch (const FormatError& e) {
        error = e.what();
        return false;
    }
}

bool SavePng(const std::string& path, const RgbImage& image, std::string& error)
{
    std::vector<uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (image.Width <= 0 || image.Height <= 0 ||
        !stbi_write_png_to_func(append, &png, image.Width, image.Height, 3, image.Rgb.data(), image.Width * 3)) {
        error = path + ": no picture to write";
        return false;
    }
    // Only a fully encoded PNG reaches the file.
    return SaveFileWhole(path, png, error);
}
