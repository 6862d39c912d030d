/*
 * Checks colour packing into 0xRRGGBB with wrapping or clamped channels, blending, scaling, adding
 * and HSL conversion both ways.
 */
#include "colors.h"

#include <gtest/gtest.h>

TEST(Colors, PackingAndArithmetic)
{
    EXPECT_EQ(MakeColor(300, 0, 0), 0x2C0000u);  // only the low byte of 300
    // 300 clamps to 255, -5 to 0, and 12.9 truncates to 12 (0x0C).
    EXPECT_EQ(MakeColorClamped(300, -5, 12.9f), 0xFF000Cu);
    // Weight 0 returns the second colour and weight 1 the first.
    EXPECT_EQ(BlendColors(0x102030, 0x405060, 0), 0x405060u);
    EXPECT_EQ(BlendColors(0x102030, 0x405060, 1), 0x102030u);
    // 0x80 x 2.5 = 320, clamped to 0xFF in each channel.
    EXPECT_EQ(ScaleColor(0x808080, 2.5f), 0xFFFFFFu);
    // Red 0xF0 + 0x20 clamps to 0xFF; blue 0x10 + 0x20 = 0x30.
    EXPECT_EQ(AddColors(0xF00010, 0x200020), 0xFF0030u);
    COLORVECTOR v{300, 20, -4};
    EXPECT_EQ(MakeColorClampedFromVector(v), 0xFF1400u);
    // The vector itself is clamped in place, not just the result.
    EXPECT_EQ(v.r, 255.0f);
}

TEST(Colors, HSL)
{
    struct Case {
        uint32_t color;
        float h, s, l;
    } cases[] = {
        {0xFF0000, 1.0f, 1.0f, 0.5f},
        {0x00FF00, 1.0f / 3, 1.0f, 0.5f},
        {0x808080, 0.0f, 0.0f, 128.0f / 255},
        {0x000000, 0.0f, 0.0f, 0.0f},
    };
    // Pure red comes back with hue 1, not 0; grey and black have hue and saturation 0.
    for (const Case& c : cases) {
        COLORVECTOR hsl;
        ColorToHSL(c.color, hsl);
        EXPECT_NEAR(hsl.r, c.h, 1e-5) << std::hex << c.color;
        EXPECT_NEAR(hsl.g, c.s, 1e-5) << std::hex << c.color;
        EXPECT_NEAR(hsl.b, c.l, 1e-5) << std::hex << c.color;
    }
    EXPECT_EQ(HSLToColor(1.0f / 3, 1, 0.5f), 0x00FF00u);
    EXPECT_EQ(HSLToColor(1.0f, 1, 0.5f), 0xFF0000u);  // hue 1 is red
    EXPECT_EQ(HSLToColor(0.5f, 0, 0), 0u);
}
