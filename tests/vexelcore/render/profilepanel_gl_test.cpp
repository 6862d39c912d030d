// The profiling statistics panel through the OpenGL driver, over a grey
// backdrop: the translucent panel darkens its area, and the footer row shows
// the world's counts at x 420, 500 and 580 only while there is a world; the
// unit of the figures stays at x 100 either way.

#include "picturefixture.h"

#include "profilepanel.h"
#include "shadinginfo.h"

namespace {

constexpr uint32_t BACKDROP = 0x808080;
constexpr uint32_t UNDER_PANEL = 0x4F4F4F;  // the backdrop under black at alpha 0x60
constexpr int TOLERANCE = 12;
constexpr int INK_LEVEL = 0xA0;        // the white text's pixels, above backdrop and panel
constexpr double MIN_INK_PIXELS = 25;  // "5# sec", the shortest text, shows about twice as many
// The footer's text band (2D units): glyphs start 3.5 units above the text's y.
constexpr float FOOTER_TOP = 364, FOOTER_BOTTOM = 380;

bool IsInk(uint32_t c)
{
    return ((c >> 16) & 0xFF) >= INK_LEVEL && ((c >> 8) & 0xFF) >= INK_LEVEL && (c & 0xFF) >= INK_LEVEL;
}

}  // namespace

class ProfilePanelPicture : public PictureFixture {
protected:
    FRAMEPICTURE Panel()
    {
        return Frame([this] {
            e->RenderRect(RECT_SOLID, 0, 0, 640, 480, SHADER_DIFFUSE, BACKDROP);
            e->RenderProfilingStatistics();
        });
    }
    // Ink pixels of the footer band between x1 and x2.
    double Ink(const FRAMEPICTURE& frame, float x1, float x2) const
    {
        const PICTUREREGION r = Region2D(x1, FOOTER_TOP, x2, FOOTER_BOTTOM);
        return RegionShare(frame, r, IsInk) * (r.Right - r.Left) * (r.Bottom - r.Top);
    }
};

TEST_F(ProfilePanelPicture, FooterShowsTheWorldsCountsOnlyWithAWorld)
{
    e = Start();
    MakePanelRecords();
    const FRAMEPICTURE alone = Panel();
    MakePanelWorld();
    const FRAMEPICTURE world = Panel();
    DeletePanelWorld();
    ASSERT_GT(world.Width, 0);

    const float sx = static_cast<float>(world.Width) / 640.0f, sy = static_cast<float>(world.Height) / 480.0f;
    auto at = [&](const FRAMEPICTURE& p, float x, float y) {
        return p.At(static_cast<int>(x * sx), static_cast<int>(y * sy));
    };
    EXPECT_TRUE(ColorNear(at(world, 300, 200), UNDER_PANEL, TOLERANCE)) << std::hex << at(world, 300, 200);
    EXPECT_TRUE(ColorNear(at(world, 50, 200), BACKDROP, TOLERANCE)) << std::hex << at(world, 50, 200);
    EXPECT_TRUE(ColorNear(at(world, 300, 420), BACKDROP, TOLERANCE)) << std::hex << at(world, 300, 420);

    // "(x in 1,000,000 cpu cylces/frame)" in both frames.
    EXPECT_GT(Ink(world, 100, 300), MIN_INK_PIXELS);
    EXPECT_GT(Ink(alone, 100, 300), MIN_INK_PIXELS);
    // "5# sec", "2# dyn obj" and "<n># textures" only with the world.
    const struct {
        float X1, X2;
        const char* What;
    } counts[] = {{420, 495, "sectors"}, {500, 575, "dynamic objects"}, {580, 640, "textures"}};
    for (const auto& c : counts) {
        EXPECT_GT(Ink(world, c.X1, c.X2), MIN_INK_PIXELS) << c.What;
        EXPECT_EQ(Ink(alone, c.X1, c.X2), 0.0) << c.What;
    }
    // Nothing between the unit and the first count, nor below the footer.
    EXPECT_EQ(Ink(world, 310, 415), 0.0);
    EXPECT_EQ(RegionShare(world, Region2D(100, 385, 640, 480), IsInk), 0.0);
    if (HasFailure()) {
        SavePictureFile(world, root + "/profilepanel_world.tga");
        SavePictureFile(alone, root + "/profilepanel_alone.tga");
    }
}
