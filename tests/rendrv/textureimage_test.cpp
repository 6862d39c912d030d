// Texture decoding: TGA and DDS (DXT1/3/5 and uncompressed), mip levels and
// level locks as top-down B, G, R, A rows.

#include "bytewriter.h"
#include "scratchdir.h"
#include "stbtga.h"
#include "textureimage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A 2 x 2 uncompressed TGA: rows stored bottom first unless topDown.
std::vector<uint8_t> Tga(int bits, bool topDown)
{
    ByteWriter w;
    for (int v : {0, 0, 2})
        w.U8(static_cast<uint8_t>(v));
    w.U16(0);
    w.U16(0);
    w.U8(0);
    w.U16(0);
    w.U16(0);
    w.U16(2);
    w.U16(2);
    w.U8(static_cast<uint8_t>(bits));
    w.U8(static_cast<uint8_t>((topDown ? 0x20 : 0) | (bits == 32 ? 8 : 0)));
    // Stored rows: first the row with blue 10, then the row with blue 20.
    for (int row : {10, 20})
        for (int x = 0; x < 2; ++x) {
            w.U8(static_cast<uint8_t>(row + x));  // blue
            w.U8(2);                              // green
            w.U8(3);                              // red
            if (bits == 32)
                w.U8(128);
        }
    return w.Data();
}

// A DDS header followed by the given level data.
std::vector<uint8_t> Dds(int width, int height, int levels, const char* fourCC, uint32_t bits, uint32_t alphaMask,
                         const std::vector<uint8_t>& data)
{
    ByteWriter w;
    w.U32(0x20534444);
    w.U32(124);
    w.U32(0x1007 | (levels > 1 ? 0x20000 : 0));
    w.U32(static_cast<uint32_t>(height));
    w.U32(static_cast<uint32_t>(width));
    w.U32(0);
    w.U32(0);
    w.U32(static_cast<uint32_t>(levels));
    for (int i = 0; i < 11; ++i)
        w.U32(0);
    w.U32(32);
    if (fourCC) {
        w.U32(0x4);
        w.Bytes(fourCC, 4);
        for (int i = 0; i < 5; ++i)
            w.U32(0);
    } else {
        w.U32(0x40 | (alphaMask ? 1 : 0));
        w.U32(0);
        w.U32(bits);
        w.U32(0x00FF0000);
        w.U32(0x0000FF00);
        w.U32(0x000000FF);
        w.U32(alphaMask);
    }
    for (int i = 0; i < 5; ++i)
        w.U32(0);
    w.Bytes(data.data(), data.size());
    return w.Data();
}

// One 4 x 4 colour block, every texel colour 0 (565 pure red).
std::vector<uint8_t> ColourBlock() { return {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}; }

std::vector<uint8_t> Repeat(const std::vector<uint8_t>& block, int times)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> Dxt3Block()
{
    std::vector<uint8_t> b(8, 0x88);  // every alpha 8/15
    auto c = ColourBlock();
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

std::vector<uint8_t> Dxt5Block()
{
    std::vector<uint8_t> b = {200, 100, 0, 0, 0, 0, 0, 0};  // every texel alpha 0 = 200
    auto c = ColourBlock();
    b.insert(b.end(), c.begin(), c.end());
    return b;
}

struct DecodeCase {
    std::string Name;
    std::vector<uint8_t> File;
    bool Mipmaps;
    int Width, Height, Levels;
    bool HasAlpha;
    uint32_t TopLeft;    // 0xAARRGGBB of the top-left texel of level 0
    uint32_t LastLevel;  // and of the last level
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.Name; }

class Decoding : public testing::TestWithParam<DecodeCase> {};

uint32_t Texel(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

TEST_P(Decoding, LevelsLockAsBgraRows)
{
    const DecodeCase& c = GetParam();
    TextureImage image;
    std::string error;
    ASSERT_TRUE(image.Decode(c.File, c.Name, c.Mipmaps, error)) << error;
    EXPECT_EQ(image.Width(), c.Width);
    EXPECT_EQ(image.Height(), c.Height);
    EXPECT_EQ(image.LevelCount(), c.Levels);
    EXPECT_EQ(image.HasAlpha(), c.HasAlpha);
    int w = 0, h = 0, pitch = 0;
    uint8_t* top = image.LockLevel(0, w, h, pitch);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(w, c.Width);
    EXPECT_EQ(pitch, c.Width * 4);
    EXPECT_EQ(Texel(top), c.TopLeft);
    image.UnlockLevel(0);
    uint8_t* last = image.LockLevel(c.Levels - 1, w, h, pitch);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Texel(last), c.LastLevel);
    image.UnlockLevel(c.Levels - 1);
    EXPECT_EQ(image.LockLevel(c.Levels, w, h, pitch), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, Decoding,
                         testing::Values(
                             // Bottom-up TGA: the second stored row is the top row.
                             DecodeCase{"tga24", Tga(24, false), false, 2, 2, 1, false, 0xFF030214, 0xFF030214},
                             DecodeCase{"tga32_topdown", Tga(32, true), false, 2, 2, 1, true, 0x8003020A, 0x8003020A},
                             // Mip chain down to 1 x 1: the average of the four texels.
                             DecodeCase{"tga24_mips", Tga(24, false), true, 2, 2, 2, false, 0xFF030214, 0xFF030210},
                             DecodeCase{"dxt1", Dds(8, 8, 2, "DXT1", 0, 0, Repeat(ColourBlock(), 5)), true, 8, 8, 2,
                                        false, 0xFFFF0000, 0xFFFF0000},
                             DecodeCase{"dxt3", Dds(4, 4, 1, "DXT3", 0, 0, Dxt3Block()), true, 4, 4, 1, true,
                                        0x88FF0000, 0x88FF0000},
                             DecodeCase{"dxt5_no_mips_asked", Dds(4, 4, 3, "DXT5", 0, 0, Repeat(Dxt5Block(), 3)), false,
                                        4, 4, 1, true, 0xC8FF0000, 0xC8FF0000},
                             DecodeCase{"argb8", Dds(1, 1, 1, nullptr, 32, 0xFF000000, {0x11, 0x22, 0x33, 0x44}), false,
                                        1, 1, 1, true, 0x44332211, 0x44332211},
                             DecodeCase{"rgb24", Dds(1, 1, 1, nullptr, 24, 0, {0x11, 0x22, 0x33}), false, 1, 1, 1,
                                        false, 0xFF332211, 0xFF332211}),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.Name; });

TEST(Decoding, BrokenFilesAreRefusedWithAReason)
{
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {1, 2, 3},
        Dds(8, 8, 1, "DXT1", 0, 0, ColourBlock()),             // blocks cut short
        Dds(4, 4, 1, "ATI2", 0, 0, Repeat(ColourBlock(), 2)),  // unknown compression
        Dds(100000, 4, 1, "DXT1", 0, 0, ColourBlock()),        // too large
        // A run-length TGA claiming 4000 x 4000 pixels from one packet.
        {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x0F, 0xA0, 0x0F, 24, 0, 0xFF, 1, 2, 3},
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        TextureImage image;
        std::string error;
        EXPECT_FALSE(image.Decode(broken[i], "broken", true, error)) << i;
        EXPECT_FALSE(error.empty()) << i;
        EXPECT_EQ(image.LevelCount(), 0) << i;
    }
}

// A TGA of the given pixels (0xAARRGGBB, rows top first in the array): stored,
// or run-length coded with runs of equal pixels as run packets (running on
// across rows, as the format allows) and the rest as raw packets.
std::vector<uint8_t> TgaOf(int width, int height, int bits, bool runLength, bool topFirst,
                           const std::vector<uint32_t>& pixels)
{
    ByteWriter w;
    w.U8(0), w.U8(0), w.U8(runLength ? 10 : 2), w.U16(0), w.U16(0), w.U8(0), w.U16(0), w.U16(0);
    w.U16(static_cast<uint16_t>(width)), w.U16(static_cast<uint16_t>(height));
    w.U8(static_cast<uint8_t>(bits)), w.U8(static_cast<uint8_t>((topFirst ? 0x20 : 0) | (bits == 32 ? 8 : 0)));
    std::vector<uint32_t> stored;
    for (int y = 0; y < height; ++y) {
        const int row = topFirst ? y : height - 1 - y;
        stored.insert(stored.end(), pixels.begin() + row * width, pixels.begin() + (row + 1) * width);
    }
    auto put = [&](uint32_t p) {
        w.U8(static_cast<uint8_t>(p)), w.U8(static_cast<uint8_t>(p >> 8)), w.U8(static_cast<uint8_t>(p >> 16));
        if (bits == 32)
            w.U8(static_cast<uint8_t>(p >> 24));
    };
    if (!runLength) {
        for (uint32_t p : stored)
            put(p);
        return w.Data();
    }
    for (size_t i = 0; i < stored.size();) {
        size_t same = 1;
        while (i + same < stored.size() && same < 128 && stored[i + same] == stored[i])
            ++same;
        if (same > 1) {
            w.U8(static_cast<uint8_t>(0x80 | (same - 1)));
            put(stored[i]);
            i += same;
            continue;
        }
        size_t raw = 1;
        while (i + raw < stored.size() && raw < 128 &&
               (i + raw + 1 >= stored.size() || stored[i + raw] != stored[i + raw + 1]))
            ++raw;
        w.U8(static_cast<uint8_t>(raw - 1));
        for (size_t k = 0; k < raw; ++k)
            put(stored[i + k]);
        i += raw;
    }
    return w.Data();
}

// True-colour TGAs decode into the same BGRA rows as stb_image gives (RGBA, so
// swapped here), in every layout: 24 and 32 bits, stored and run-length coded,
// first row at the top or at the bottom.
TEST(Decoding, TrueColourTgaGivesTheRowsStbImageGives)
{
    constexpr int W = 5, H = 3;
    // Asymmetric, with a run of one colour from the end of the first row into
    // the second, and single pixels between.
    const std::vector<uint32_t> pixels = {
        0x80102030, 0xFF405060, 0x10AABBCC, 0x10AABBCC, 0x10AABBCC,  //
        0x10AABBCC, 0x10AABBCC, 0xFF000001, 0x7F7F7F7F, 0x01020304,  //
        0xFFFFFFFF, 0x00000000, 0x00000000, 0x33221100, 0xC0FFEE00};
    for (int bits : {24, 32})
        for (bool runLength : {false, true})
            for (bool topFirst : {false, true}) {
                const std::string what = std::to_string(bits) + (runLength ? " run-length" : " stored") +
                                         (topFirst ? " top first" : " bottom first");
                const std::vector<uint8_t> file = TgaOf(W, H, bits, runLength, topFirst, pixels);
                TextureImage image;
                std::string error;
                ASSERT_TRUE(image.Decode(file, what, false, error)) << what << ": " << error;
                int w = 0, h = 0;
                uint8_t* rgba = DecodeTgaRgba(file.data(), file.size(), w, h);
                ASSERT_NE(rgba, nullptr) << what;
                ASSERT_EQ(image.Width(), w);
                ASSERT_EQ(image.Height(), h);
                const PixelBytes& bgra = image.Level(0).Data;
                for (size_t i = 0; i < pixels.size(); ++i) {
                    const uint8_t* s = rgba + i * 4;
                    const uint8_t* d = bgra.data() + i * 4;
                    EXPECT_EQ((std::vector<uint8_t>{d[0], d[1], d[2], d[3]}),
                              (std::vector<uint8_t>{s[2], s[1], s[0], s[3]}))
                        << what << ", pixel " << i;
                    const uint8_t alpha = bits == 32 ? static_cast<uint8_t>(pixels[i] >> 24) : 255;
                    EXPECT_EQ(d[3], alpha) << what << ", pixel " << i;
                    EXPECT_EQ(d[0], static_cast<uint8_t>(pixels[i])) << what << ", pixel " << i;
                }
                FreeTgaRgba(rgba);
            }
}

// Run-length data that ends before the last pixel, in a raw packet or before a
// run's colour, is refused.
TEST(Decoding, RunLengthTgaCutShortIsRefused)
{
    const std::vector<uint32_t> pixels = {1, 2, 3, 3, 3, 3};
    const std::vector<uint8_t> whole = TgaOf(3, 2, 24, true, true, pixels);
    for (size_t cut : {size_t{1}, size_t{3}, size_t{5}}) {
        std::vector<uint8_t> file(whole.begin(), whole.end() - static_cast<long>(cut));
        TextureImage image;
        std::string error;
        EXPECT_FALSE(image.Decode(file, "cut", false, error)) << cut;
        EXPECT_NE(error.find("broken TGA"), std::string::npos) << cut << ": " << error;
    }
}

TEST(Decoding, LockedChangesStayInUncompressedLevels)
{
    TextureImage image;
    image.CreateEmpty(4, 2, true);
    int w, h, pitch;
    uint8_t* p = image.LockLevel(0, w, h, pitch);
    ASSERT_NE(p, nullptr);
    p[5] = 9;
    EXPECT_TRUE(image.UnlockLevel(0));
    EXPECT_EQ(image.LockLevel(0, w, h, pitch)[5], 9);
    image.UnlockLevel(0);
}

}  // namespace

// A file is opened by its name as written; a name not there so is found
// ignoring case, an exact name winning over its case variants, as the game's
// Windows names are found everywhere else.
TEST(Decoding, FilesAreFoundByTheirNameInAnyCase)
{
    ScratchDir d;
    d.Write("Tex/a.tga", Tga(24, true));    // top-left blue 10
    d.Write("Tex/A.tga", Tga(24, false));   // top-left blue 20
    d.Write("Tex/Sub/Pic.tga", Tga(32, true));  // alpha 128
    struct Case {
        std::string name;
        uint8_t blue, alpha;
    } cases[] = {
        {"Tex/a.tga", 10, 255},
        {"Tex/A.tga", 20, 255},
        {"TEX\\a.TGA", 20, 255},  // "A.tga" sorts before "a.tga"
        {"tex/sub/PIC.tga", 10, 128},
        {"Tex\\Sub\\Pic.tga", 10, 128},
    };
    for (const Case& c : cases) {
        TextureImage image;
        std::string error;
        ASSERT_TRUE(image.LoadFile(d / c.name, false, error)) << c.name << ": " << error;
        EXPECT_EQ(image.Level(0).Data[0], c.blue) << c.name;
        EXPECT_EQ(image.Level(0).Data[3], c.alpha) << c.name;
    }
    // A missing file is named as far as its folders were found.
    const std::pair<std::string, std::string> missing[] = {{"Tex/missing.tga", "Tex/missing.tga"},
                                                           {"TEX/MISSING.TGA", "Tex/MISSING.TGA"}};
    for (const auto& [name, reported] : missing) {
        TextureImage image;
        std::string error;
        EXPECT_FALSE(image.LoadFile(d / name, false, error)) << name;
        EXPECT_EQ(error, d / reported + ": No such file or directory") << name;
    }
}
