/*
 * Checks the gamma curve lookup and the per-pixel helpers that edit four-byte BGRA levels in
 * place: desaturation, tint and colour-curve lines, each leaving the fourth byte untouched.
 */
#include "bbmpixels.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GammaCurve, DefaultColourMapEnds)
{
    const float in[] = {0, 40 / 255.f, 81 / 255.f, 133 / 255.f, 169 / 255.f, 216 / 255.f, 1};
    const float out[] = {0, 30 / 255.f, 68 / 255.f, 134 / 255.f, 192 / 255.f, 236 / 255.f, 1};
    // The seven-point default curve still maps 0 to 0 and 255 to 255.
    EXPECT_EQ(GammaCurveLookup(7, in, out, 1.02f, 0, false), 0);
    EXPECT_EQ(GammaCurveLookup(7, in, out, 1.02f, 255, false), 255);
    const float id[] = {0, 1};
    for (int v : {0, 1, 77, 128, 254, 255}) {
        // A two-point identity curve with 1.0 returns each value within one, with the last flag
        // off or on.
        EXPECT_NEAR(GammaCurveLookup(2, id, id, 1.0f, v, false), v, 1) << v;
        EXPECT_NEAR(GammaCurveLookup(2, id, id, 1.0f, v, true), v, 1) << v;
    }
}

TEST(BBMPixels, DesaturateAndTintKeepTheFourByteLayout)
{
    // Two BGRA pixels; the alpha byte must never move or change.
    std::vector<uint8_t> px = {30, 60, 90, 200, 0, 0, 255, 7};
    PIXELLEVEL level{px.data(), 2, 1, 8};
    DesaturateLevel(level, 1.0f);
    EXPECT_EQ(px[0], 59);  // (30+60+90) x 0.33, truncated
    EXPECT_EQ(px[1], 59);
    EXPECT_EQ(px[2], 59);
    EXPECT_EQ(px[3], 200);
    // Second pixel: (0 + 0 + 255) x 0.33 = 84.15, truncated to 84.
    EXPECT_EQ(px[4], 84);
    EXPECT_EQ(px[7], 7);

    std::vector<uint8_t> t = {100, 100, 100, 9};
    TintLevel({t.data(), 1, 1, 4}, 0x800040);  // red x 0.5, green 0, blue x 0.25
    EXPECT_EQ(t[0], 25);
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[2], 50);
    EXPECT_EQ(t[3], 9);
}

TEST(BBMPixels, ColourCurvesUseTheSteepestSegment)
{
    const float x[] = {0, 0.5f, 1};
    const float y[] = {0, 0.75f, 1};  // slope 1.5 then 0.5
    const COLOURCURVELINE line = ColourCurveLine(3, x, y);
    EXPECT_FLOAT_EQ(line.Lo, 0.0f);
    // The 1.5 slope is the steepest, so Hi is 293.25 / 1.5 = 195.5.
    EXPECT_FLOAT_EQ(line.Hi, 293.25f / 1.5f);
    std::vector<uint8_t> px = {255, 0, 128, 1};
    const COLOURCURVELINE lines[3] = {line, line, line};
    ApplyColourCurveLines({px.data(), 1, 1, 4}, lines);
    // 255 comes out as 195 and 0 stays 0.
    EXPECT_EQ(px[0], 195);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 1);
}
