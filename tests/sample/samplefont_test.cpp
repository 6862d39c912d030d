// The sample font: advances from the face's own metrics, glyphs placed on the
// pen and baseline of their cells, the game's code page, the error for a
// missing face; and the run-length pictures it is stored in.

#include "sampleengine.h"
#include "samplefont.h"
#include "textureimage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

constexpr float DEJAVU_UNITS_PER_EM = 2048.0f;

const SampleFontFace& Face()
{
    static const SampleFontFace face = MakeSampleFontFace();
    return face;
}

uint8_t Alpha(int code, int x, int y)
{
    const size_t px = static_cast<size_t>((code % 16) * SAMPLE_FONT_CELL + x),
                 py = static_cast<size_t>((code / 16) * SAMPLE_FONT_CELL + y);
    return static_cast<uint8_t>(Face().Pixels[py * SAMPLE_FONT_PICTURE_SIZE + px] >> 24);
}

// The rows of a cell that hold ink: first and last.
std::pair<int, int> InkRows(int code)
{
    int first = -1, last = -1;
    for (int y = 0; y < SAMPLE_FONT_CELL; ++y)
        for (int x = 0; x < SAMPLE_FONT_CELL; ++x)
            if (Alpha(code, x, y) > 0) {
                first = first < 0 ? y : first;
                last = y;
            }
    return {first, last};
}

}  // namespace

TEST(SampleFont, WidthsAreTheGlyphAdvances)
{
    // Advances of DejaVu Sans in font units; a width unit is 1/168 of a cell.
    const struct {
        unsigned char Code;
        int Units;
    } cases[] = {{' ', 651}, {'i', 569}, {'A', 1401}, {'M', 1767}, {'W', 2025}, {0xE4 /* a umlaut */, 1255}};
    for (const auto& c : cases) {
        const long expected = std::lround(c.Units / DEJAVU_UNITS_PER_EM * SAMPLE_FONT_EM * 168.0f / SAMPLE_FONT_CELL);
        EXPECT_EQ(Face().Widths[c.Code], expected) << c.Code;
    }
}

TEST(SampleFont, CodesWithoutACharacterAreEmpty)
{
    for (int code : {0, 9, 31, 0x7F, 0x81, 0x8D, 0x9D}) {
        EXPECT_EQ(SampleFontCharacter(code), 0u) << code;
        EXPECT_EQ(Face().Widths[static_cast<size_t>(code)], 0) << code;
        EXPECT_EQ(InkRows(code).first, -1) << code;
    }
}

TEST(SampleFont, CodesAreTheGamesCodePage)
{
    const struct {
        int Code;
        uint32_t Character;
    } cases[] = {{'A', 'A'}, {0x80, 0x20AC}, {0x8A, 0x0160}, {0x9F, 0x0178}, {0xA0, 0xA0}, {0xDF, 0xDF}, {0xFF, 0xFF}};
    for (const auto& c : cases)
        EXPECT_EQ(SampleFontCharacter(c.Code), c.Character) << c.Code;
}

TEST(SampleFont, GlyphsSitOnTheBaselineRightOfThePen)
{
    // Letters without descenders end on the row above the baseline; descenders
    // go below it; accented capitals stay inside the cell's top margin.
    for (int code : {'A', 'x', 'k', 'H'})
        EXPECT_EQ(InkRows(code).second, SAMPLE_FONT_BASELINE - 1) << static_cast<char>(code);
    for (int code : {'p', 'g', 'y'})
        EXPECT_GT(InkRows(code).second, SAMPLE_FONT_BASELINE + 1) << static_cast<char>(code);
    for (int code : {0xC4, 0xC5, 0xC9})
        EXPECT_GE(InkRows(code).first, 2) << code;
    // 'l' is a stem just right of the pen column.
    int firstColumn = SAMPLE_FONT_CELL;
    for (int y = 0; y < SAMPLE_FONT_CELL; ++y)
        for (int x = 0; x < SAMPLE_FONT_CELL; ++x)
            if (Alpha('l', x, y) > 128)
                firstColumn = std::min(firstColumn, x);
    EXPECT_GE(firstColumn, SAMPLE_FONT_PEN_X);
    EXPECT_LE(firstColumn, SAMPLE_FONT_PEN_X + 3);
}

TEST(SampleFont, AMissingFaceNamesThePackage)
{
    try {
        MakeSampleFontFace("/nonexistent/DejaVuSans.ttf");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
    }
}

TEST(SampleFont, RunLengthPicturesDecodeToTheirPixels)
{
    // Runs shorter and longer than a packet, single pixels, rows of one pixel.
    const struct {
        int Width, Height;
    } sizes[] = {{1, 1}, {1, 5}, {300, 3}, {7, 2}};
    for (const auto& s : sizes) {
        std::vector<uint32_t> px(static_cast<size_t>(s.Width * s.Height));
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = (i % 5 == 0 || i > 150) ? 0x00FFFFFF : 0x80000000u | static_cast<uint32_t>(i * 977);
        TextureImage image;
        std::string error;
        ASSERT_TRUE(image.Decode(MakeSampleTGARunLength(s.Width, s.Height, px.data()), "rle.tga", false, error))
            << error;
        ASSERT_EQ(image.Width(), s.Width);
        ASSERT_EQ(image.Height(), s.Height);
        const PixelBytes bgra = image.LevelPixels(0);
        for (size_t i = 0; i < px.size(); ++i) {
            const uint32_t got = bgra[i * 4] | (bgra[i * 4 + 1] << 8) | (bgra[i * 4 + 2] << 16) |
                                 (static_cast<uint32_t>(bgra[i * 4 + 3]) << 24);
            ASSERT_EQ(got, px[i]) << s.Width << "x" << s.Height << " pixel " << i;
        }
    }
}
