/*
 * Tests the preview bitmap reader. Bitmaps built in memory by Bitmap are parsed through Read,
 * covering each accepted pixel format and the errors for broken files, and the sample car's
 * PREVIEW.BMP is loaded from disk through LoadPreviewBitmap. Every decoded image is compared as
 * rgb: three bytes a pixel in red, green, blue order, top row first.
 */
#include "carpreview.h"

#include "bytewriter.h"
#include "samplegame.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

namespace {

// A bitmap with a 40-byte header; palette and rows as given.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                            const std::vector<uint8_t>& extra, const std::vector<uint8_t>& rows)
{
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    // The file size counts the 14-byte file header and the 40-byte info header, 54 together, plus
    // the palette or masks and the pixel rows; the next field puts the pixel data right after
    // extra.
    w.U32(static_cast<uint32_t>(54 + extra.size() + rows.size()));
    w.U32(0);
    w.U32(static_cast<uint32_t>(54 + extra.size()));
    w.U32(40);
    w.I32(width);
    w.I32(height);
    w.U16(1);
    w.U16(bits);
    w.U32(compression);
    // The image size and the two resolution fields are left zero.
    w.Zeros(12);
    // The colours-used count is the number of 4-byte palette entries, so 16 bytes give 4. Above 8
    // bits, extra holds bit masks rather than colours, so the count stays 0.
    w.U32(bits <= 8 ? static_cast<uint32_t>(extra.size() / 4) : 0);
    w.U32(0);
    w.Bytes(extra.data(), extra.size());
    w.Bytes(rows.data(), rows.size());
    return w.Data();
}

PreviewImage Read(const std::vector<uint8_t>& bytes)
{
    ByteReader reader(bytes, "preview.bmp");
    return ReadPreviewBitmap(reader);
}

}  // namespace

TEST(PreviewBitmap, SamplePreviewIsBottomUpTwentyFourBits)
{
    ScratchDir dir;
    WriteSampleCars(dir.Path());
    PreviewImage image;
    ASSERT_TRUE(LoadPreviewBitmap(dir / "TrkData/Cars/red_wing_(1_2)/PREVIEW.BMP", image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 24);
    // Left column darker than the right one; red dominant.
    EXPECT_LT(image.rgb[0], image.rgb[31 * 3]);
    EXPECT_GT(image.rgb[0], image.rgb[2]);
    // A missing file gives false rather than an exception, unlike Read on malformed bytes.
    EXPECT_FALSE(LoadPreviewBitmap(dir / "missing.bmp", image));
}

TEST(PreviewBitmap, PixelFormats)
{
    // Two pixels a row, two rows: top row red, green; bottom row blue, white.
    const std::vector<uint8_t> palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"24 bits bottom-up", Bitmap(2, 2, 24, 0, {}, {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})},
        {"32 bits top-down", Bitmap(2, -2, 32, 0, {}, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0})},
        {"8 bits palette", Bitmap(2, 2, 8, 0, palette, {2, 3, 0, 0, 0, 1, 0, 0})},
        {"4 bits palette", Bitmap(2, 2, 4, 0, palette, {0x23, 0, 0, 0, 0x01, 0, 0, 0})},
        {"16 bits 5-5-5", Bitmap(2, -2, 16, 0, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F})},
        {"16 bits 5-6-5 fields", Bitmap(2, -2, 16, 3, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0},
                                        {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF})},
    };
    // Whatever the depth or row order, every case decodes to the same four pixels, so one expected
    // vector serves them all; a negative height in Bitmap gives top-down rows.
    for (const Case& c : cases) {
        PreviewImage image = Read(c.bytes);
        EXPECT_EQ(image.width, 2) << c.what;
        EXPECT_EQ(image.height, 2) << c.what;
        EXPECT_EQ(image.rgb, expected) << c.what;
    }
}

TEST(PreviewBitmap, BrokenFilesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"not a bitmap", {'P', 'K', 0, 0}, "not a bitmap"},
        {"rows cut short", Bitmap(2, 2, 24, 0, {}, {1, 2, 3}), "cut short"},
        {"huge", Bitmap(100000, 2, 24, 0, {}, {}), "not supported"},
        {"zero width", Bitmap(0, 2, 24, 0, {}, {}), "not supported"},
        {"run-length", Bitmap(2, 2, 8, 1, {}, {}), "compressed"},
        {"2 bits", Bitmap(2, 2, 2, 0, {}, {}), "bits a pixel"},
        {"palette cut short", Bitmap(2, 2, 8, 0, {1, 2, 3}, {}), "unexpected end"},
    };
    for (const Case& c : cases) {
        try {
            Read(c.bytes);
            // Reached only when Read returned without throwing.
            ADD_FAILURE() << c.what;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// A palette longer than the pixel bits can index is read no further than they reach.
TEST(PreviewBitmap, PaletteLongerThanTheBitsReachIsCut)
{
    std::vector<uint8_t> palette(300 * 4, 0);
    palette[2] = 255;  // entry 0 is red (blue, green, red, unused)
    // The row of one 8-bit pixel is padded to four bytes. Bitmap writes 300 as the colours-used
    // count, more than the 256 entries an 8-bit index can reach.
    PreviewImage image = Read(Bitmap(1, 1, 8, 0, palette, {0, 0, 0, 0}));
    EXPECT_EQ(image.rgb, (std::vector<uint8_t>{255, 0, 0}));
}
