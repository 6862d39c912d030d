/*
 * Feeds ReadHeightBitmap bitmaps built in memory. A uniform picture must give all-zero heights at
 * both 8 and 24 bits. Each bad header or short pixel block must throw a FormatError whose message
 * names the problem.
 */
#include "bytereader.h"
#include "bytewriter.h"
#include "heightbmp.h"

#include <gtest/gtest.h>

namespace {

// Writes the signature, 16 zero bytes, width, height, one plane and the bit depth, then zero-pads
// up to the pixel start. It fills rows padded to 4 bytes and finally drops the last cut bytes. For
// example, a width of 5 at 24 bits takes 15 bytes per row, padded to 16.
std::vector<uint8_t> Bitmap(int32_t w, int32_t h, uint16_t bits, uint8_t value, size_t cut = 0)
{
    const size_t start = bits == 8 ? HEIGHTBMP_PIXELS_8BIT : HEIGHTBMP_PIXELS_24BIT;
    ByteWriter out;
    out.Bytes("BM", 2);
    out.Zeros(16);
    out.I32(w);
    out.I32(h);
    out.U16(1);
    out.U16(bits);
    out.Zeros(start - 30);
    const int absH = h < 0 ? -h : h;
    // Depths under 8 bits count as one byte per pixel and a negative width as zero, so odd headers
    // can still be built for the checks.
    const size_t stride = ((static_cast<size_t>(w > 0 ? w : 0) * (bits / 8 ? bits / 8 : 1)) + 3) & ~size_t(3);
    for (size_t i = 0; i < stride * static_cast<size_t>(absH); ++i)
        out.U8(value);
    std::vector<uint8_t> b = out.Data();
    b.resize(b.size() - cut);
    return b;
}

}  // namespace

TEST(HeightBitmap, EvenPicturesGiveZeroHeights)
{
    for (uint16_t bits : {8, 24}) {
        const HeightPicture p = ReadHeightBitmap(Bitmap(5, 3, bits, 200), 1.0f, "even.bmp");
        ASSERT_EQ(p.Values.size(), 15u);
        for (float v : p.Values)
            EXPECT_NEAR(v, 0.0f, 1e-4);
    }
}

TEST(HeightBitmap, HeaderIsCheckedBeforeAnythingIsRead)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // Cutting 17 bytes from a 4 x 4 8-bit picture removes all 16 pixel bytes and one byte before
    // them.
    const Case cases[] = {
        {{'X', 'Y', 0, 0}, "not a Windows bitmap"},           {Bitmap(1, 4, 8, 0), "width 1 outside"},
        {Bitmap(4, -4, 8, 0), "height -4 outside"},           {Bitmap(100000, 4, 8, 0, 0), "width 100000 outside"},
        {Bitmap(4, 4, 16, 0), "16 bits per pixel"},           {Bitmap(4, 4, 32, 0), "32 bits per pixel"},
        {Bitmap(4, 4, 24, 0, 1), "the pixel rows end early"}, {Bitmap(4, 4, 8, 0, 17), "the pixel rows end early"},
        {std::vector<uint8_t>{'B', 'M', 0}, "end"},
    };
    for (const Case& c : cases) {
        try {
            ReadHeightBitmap(c.bytes, 1.0f, "x.bmp");
            ADD_FAILURE() << c.problem;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}
