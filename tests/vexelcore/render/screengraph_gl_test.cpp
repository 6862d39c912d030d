// Screen graphs through the OpenGL driver over a grey backdrop: a graph of a
// constant value is a line in its colour at that height, from 0.8 of the
// screen width leftwards one step per value; the translucent band darkens the
// bottom of the screen, and the statistics show at the top right.

#include "picturefixture.h"

#include "screengraph.h"
#include "shadinginfo.h"

namespace {

constexpr uint32_t BACKDROP = 0x808080;
constexpr uint32_t UNDER_BAND = 0x404040;  // the backdrop under black at alpha 0.5
constexpr int TOLERANCE = 12;
constexpr int VALUES = 200;

// The first graph's colour, 0xD71111.
bool IsGraphRed(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r > 150 && g < 80 && b < 80;
}

bool IsInk(uint32_t c) { return ((c >> 16) & 0xFF) > 0xA0 && (c & 0xFF) < 0x60; }

}  // namespace

using ScreenGraphPicture = PictureFixture;

TEST_F(ScreenGraphPicture, AGraphIsALineAtItsValueOverTheBand)
{
    e = Start();
    ScreenGraph set;
    set.AddGraph("draw");
    const float W = e->CurrVMode->Width, H = e->CurrVMode->Height;
    // The line's height in pixels: 0.97 of the screen height less the value.
    const float value = 0.97f * H - std::floor(0.6f * H);
    for (int i = 0; i < VALUES; ++i)
        set.AddGraphValue("draw", value);
    const FRAMEPICTURE hidden = Frame([&] { e->RenderRect(RECT_SOLID, 0, 0, 640, 480, SHADER_DIFFUSE, BACKDROP); });
    const FRAMEPICTURE shown = Frame([&] {
        e->RenderRect(RECT_SOLID, 0, 0, 640, 480, SHADER_DIFFUSE, BACKDROP);
        set.RenderScreenGraphs();
    });
    ASSERT_GT(shown.Width, 0);
    const int lineY = static_cast<int>(std::floor(0.6f * H));
    const int right = static_cast<int>(0.8f * W), left = static_cast<int>(0.8f * W * (1 - (VALUES - 1) / 500.0f));
    // The line: a row of red from its left to its right end, and no red above,
    // below or left of it; its name in red 100 units right of its right end.
    const PICTUREREGION line{left + 4, lineY - 1, right - 4, lineY + 2};
    EXPECT_GT(RegionShare(shown, line, IsGraphRed), 0.25);
    EXPECT_EQ(RegionShare(hidden, line, IsGraphRed), 0.0);
    EXPECT_EQ(RegionShare(shown, {0, 0, right + 2, lineY - 4}, IsGraphRed), 0.0);
    EXPECT_EQ(RegionShare(shown, {0, lineY + 4, right + 2, static_cast<int>(H)}, IsGraphRed), 0.0);
    EXPECT_EQ(RegionShare(shown, {0, lineY - 1, left - 6, lineY + 2}, IsGraphRed), 0.0);
    const float nameX = right * 640.0f / W + 100, nameY = lineY * 480.0f / H;
    EXPECT_GT(RegionShare(shown, Region2D(nameX, nameY - 4, nameX + 40, nameY + 20), IsGraphRed), 0.02);
    // The band from 2D y 350 down darkens the backdrop; above it the backdrop stays.
    EXPECT_GT(ColorShare(shown, Region2D(10, 440, 90, 460), UNDER_BAND, TOLERANCE), 0.95);
    EXPECT_GT(ColorShare(shown, Region2D(10, 300, 90, 340), BACKDROP, TOLERANCE), 0.95);
    // The statistics ("avg ms", "avg", "max" and their figures) in the graph's
    // colour at the top right.
    const float R = e->CurrVMode->Width2D;
    EXPECT_GT(RegionShare(shown, Region2D(R - 100, 40, R, 90), IsInk), 0.02);
    EXPECT_EQ(RegionShare(hidden, Region2D(R - 100, 40, R, 90), IsInk), 0.0);
    EXPECT_EQ(RegionShare(shown, Region2D(0, 40, R - 110, 90), IsInk), 0.0);
    if (HasFailure())
        SavePictureFile(shown, root + "/screengraph.tga");
}
