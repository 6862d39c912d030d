#include "font.h"

#include <gtest/gtest.h>

namespace {

// A font of size 10, cells 10 wide, no slant, spacing 0.1 x cell, and every
// code 84 width units wide: 84 x 10 / 14 / 6 = 10 units.
FONTINFO TestFont()
{
    FONTINFO f;
    const float numbers[9] = {10, 1, 0, 0.1f, 0.2f, 1, 2, 15, 16};
    SetFontMetrics(f, numbers);
    uint8_t widths[FONT_WIDTH_FILE_SIZE];
    for (auto& w : widths)
        w = 84;
    widths[static_cast<unsigned char>('i')] = 42;
    SetFontWidths(f, widths);
    return f;
}

}  // namespace

TEST(Font, MetricsAndGlyphBoxes)
{
    const FONTINFO f = TestFont();
    EXPECT_FLOAT_EQ(f.CellWidth, 10);
    EXPECT_FLOAT_EQ(f.Spacing, 1);
    EXPECT_FLOAT_EQ(f.LineGap, 2);
    EXPECT_FLOAT_EQ(f.CharWidth['A'], 10);
    EXPECT_FLOAT_EQ(f.CharWidth['i'], 5);
    // 'A' = 65: column 1, row 4.
    EXPECT_FLOAT_EQ(f.U1['A'], (1 + 1 / 16.f) / 16);
    EXPECT_FLOAT_EQ(f.U2['A'], (1 + 15 / 16.f) / 16);
    EXPECT_FLOAT_EQ(f.V1['A'], (4 + 2 / 16.f) / 16);
    EXPECT_FLOAT_EQ(f.V2['A'], 5 / 16.f);
    EXPECT_FLOAT_EQ(f.U1[0], 1 / 16.f);  // entry 0 keeps the box
    FONTINFO g;
    EXPECT_TRUE(SetFontOutline(g, "drop"));
    EXPECT_EQ(g.Outline, FONT_DROP);
    EXPECT_FALSE(SetFontOutline(g, "shadow"));
}

TEST(Font, Measuring)
{
    const FONTINFO f = TestFont();
    struct Case {
        const char* text;
        float size;
        float width;
    } cases[] = {
        {"", 0, 0},
        {"AB", 0, 10 + 10 + 1},
        {"AB", -0.0f, 21},
        {"AB", 20, 42},
        {"Ai", 0, 16},
        {"A\\7B", 0, 20 + 3},  // codes take no width, but count for the spacing
        {"\\+A", 0, 13 + 2 * 1.3f},
        {"A|B", 0, 30 + 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetTextWidth(f, c.text, c.size), c.width, 1e-4) << c.text;
}

TEST(Font, FittingAndShortening)
{
    const FONTINFO f = TestFont();
    // "ab cd": each character advances 11; "ab " is 33 wide.
    EXPECT_EQ(FitTextToWidth(f, "ab cd", 0, 33), "ab |cd");
    EXPECT_EQ(FitTextToWidth(f, "abcdef", 0, 33), "abc|def");
    EXPECT_EQ(FitTextToWidth(f, "a|bc", 0, 100), "a|bc");
    EXPECT_EQ(FitTextToWidth(f, "short", 0, 1000), "short");
    EXPECT_EQ(FitTextToWidth(f, "abc", 0, 0), "a|b|c");  // no room at all: one character a line
    EXPECT_EQ(ShortenTextToWidth(f, "fits", 0, 1000), "fits");
    EXPECT_EQ(ShortenTextToWidth(f, "abcdefgh", 0, 65), "abc...");  // 87 - 5 x 11 + 33 = 65
    EXPECT_EQ(ShortenTextToWidth(f, "abcdefgh", 0, 1), "...");

    // The shared buffer holds at most 255 characters.
    const String longText(400, 'x');
    EXPECT_EQ(String(FitTextToWidthBuffer(f, longText.c_str(), 0, 1e9f)).size(), FIT_TEXT_BUFFER_SIZE - 1);
}
