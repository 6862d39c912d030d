// The sample run's picture: X window dumps of either byte order and both
// true-colour depths read to their pixels, bad dumps refused with the reason,
// and the PNG written back decodes to the same pixels.

#include "samplepicture.h"
#include "scratchdir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <gtest/gtest.h>

namespace {

// A 3 x 2 picture: red, green, blue / white, grey, black.
const uint32_t PIXELS[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x000000};

// Appends v as four bytes, most significant first; every header field of the dump is written this
// way whatever o.ByteOrder says, which only changes how the pixel bytes are laid out.
void Big(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// The defaults describe a dump the reader accepts: version 7, format 2, 32 bits, byte order 0,
// visual 4 and two colour entries, with CutTo 0 meaning no truncation; the refusal table fills
// these fields in declaration order, so {7, 2, 32, 0, 4, 1000, 500} sets Colours to 1000 and CutTo
// to 500.
struct DumpOptions {
    uint32_t Version = 7, Format = 2, Bits = 32, ByteOrder = 0, Visual = 4, Colours = 2;
    size_t CutTo = 0;
};

std::vector<uint8_t> Dump(const DumpOptions& o)
{
    // Each row is rounded up to a multiple of four bytes: at 24 bits three pixels take 9 bytes and
    // the pitch is 12, so three zero bytes pad each row; at 32 bits the pitch is 12 with no
    // padding.
    const uint32_t width = 3, height = 2, pixelBytes = o.Bits / 8, pitch = (width * pixelBytes + 3) / 4 * 4;
    const std::string name = "shapeview";
    // The 25 four-byte fields take 100 bytes, followed by the name and its terminating zero: 100 +
    // 9 + 1 = 110.
    const uint32_t headerSize = 100 + static_cast<uint32_t>(name.size()) + 1;
    std::vector<uint8_t> out;
    // The masks put red in the high byte, matching the 0xRRGGBB values in PIXELS.
    const uint32_t header[25] = {headerSize,  o.Version, o.Format,    24, width,  height,    0,
                                 o.ByteOrder, 32,        o.ByteOrder, 32, o.Bits, pitch,     o.Visual,
                                 0xFF0000,    0x00FF00,  0x0000FF,    8,  256,    o.Colours, width,
                                 height,      0,         0,           0};
    for (uint32_t v : header)
        Big(out, v);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    // Each colour entry takes 12 bytes filled with 0x55, which the reader must step over to reach
    // the pixels; with Colours 1000 that is 12000 bytes, far beyond a CutTo of 500.
    out.resize(out.size() + o.Colours * 12, 0x55);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t v = PIXELS[y * width + x];
            // Byte order 0 writes the least significant byte first and 1 the most significant, so
            // 24-bit red 0xFF0000 becomes 00 00 FF or FF 00 00.
            for (uint32_t i = 0; i < pixelBytes; ++i)
                out.push_back(static_cast<uint8_t>(v >> (8 * (o.ByteOrder == 0 ? i : pixelBytes - 1 - i))));
        }
        out.resize(out.size() + pitch - width * pixelBytes, 0);
    }
    // With the defaults the pixels start after 110 + 2 × 12 = 134 bytes, so a cut to 150 keeps
    // only 16 of their 24 bytes; a cut to 40 ends inside the header, where the test only asks that
    // the error names the file.
    if (o.CutTo)
        out.resize(o.CutTo);
    return out;
}

// rgb holds three bytes a pixel, red first, in row order, so pixel i is rebuilt as 0xRRGGBB and
// compared with PIXELS[i].
void ExpectPixels(const uint8_t* rgb, const char* what)
{
    for (int i = 0; i < 6; ++i) {
        const uint32_t got = (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
        EXPECT_EQ(got, PIXELS[i]) << what << " pixel " << i;
    }
}

}  // namespace

TEST(WindowDump, TrueColourDumpsReadToTheirPixels)
{
    const struct {
        const char* What;
        uint32_t Bits, ByteOrder;
    } cases[] = {{"32 bits, LSB first", 32, 0},
                 {"32 bits, MSB first", 32, 1},
                 {"24 bits, LSB first", 24, 0},
                 {"24 bits, MSB first", 24, 1}};
    for (const auto& c : cases) {
        DumpOptions o;
        o.Bits = c.Bits, o.ByteOrder = c.ByteOrder;
        RgbImage image;
        std::string error;
        ASSERT_TRUE(ReadWindowDump(Dump(o), "shot.xwd", image, error)) << c.What << ": " << error;
        EXPECT_EQ(image.Width, 3);
        EXPECT_EQ(image.Height, 2);
        ExpectPixels(image.Rgb.data(), c.What);
    }
}

TEST(WindowDump, OtherDumpsAreRefusedWithTheReason)
{
    const struct {
        const char* What;
        DumpOptions Options;
        const char* Reason;
    } cases[] = {
        {"version", {6}, "not an X window dump"},
        {"XY pixmap", {7, 1}, "only true-colour"},
        {"16 bits", {7, 2, 16}, "only true-colour"},
        {"palette", {7, 2, 32, 0, 3}, "only true-colour"},
        {"colour table", {7, 2, 32, 0, 4, 1000, 500}, "colour table cut short"},
        {"pixels", {7, 2, 32, 0, 4, 2, 150}, "picture cut short"},
        {"header", {7, 2, 32, 0, 4, 2, 40}, "shot.xwd"},
    };
    for (const auto& c : cases) {
        RgbImage image;
        std::string error;
        EXPECT_FALSE(ReadWindowDump(Dump(c.Options), "shot.xwd", image, error)) << c.What;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.What << ": " << error;
    }
}

TEST(WindowDump, PngHoldsThePixels)
{
    ScratchDir dir;
    RgbImage image;
    std::string error;
    ASSERT_TRUE(ReadWindowDump(Dump({}), "shot.xwd", image, error)) << error;
    ASSERT_TRUE(SavePng(dir / "shot.png", image, error)) << error;
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes stb_image return packed RGB whatever the PNG stores; n receives
    // the file's own channel count and is not checked.
    uint8_t* rgb = stbi_load((dir / "shot.png").c_str(), &w, &h, &n, 3);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ExpectPixels(rgb, "png");
    stbi_image_free(rgb);
    // An RgbImage with no pixels is refused rather than written.
    EXPECT_FALSE(SavePng(dir / "empty.png", RgbImage{}, error));
}
