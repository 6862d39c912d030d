// The sun flare in frames of the OpenGL driver: a time of day without a sun
// flare shows none; with one, the sun sprite sits towards the sun with the
// set-up's size.

#include "sunflarefixture.h"

#include <algorithm>

namespace {

using SunFlarePicture = SunFlareFixture;

bool Bright(uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 120; }

// The box of the pixels in which two frames differ.
PICTUREREGION DifferenceBox(const FRAMEPICTURE& a, const FRAMEPICTURE& b)
{
    PICTUREREGION box{a.Width, a.Height, 0, 0};
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            if (!ColorNear(a.At(x, y), b.At(x, y), 8)) {
                box.Left = std::min(box.Left, x), box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1), box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

TEST_F(SunFlarePicture, NoSunFlareShowsNoneAndTheSunSpriteHasTheSetUpsSize)
{
    // The sun ahead, up and to the left; its lens flare runs through the centre.
    const BK3DVECTOR towardsSun(-0.3f, 0.2f, 1);
    StartWithSun(towardsSun, 0, 1, 1);
    auto frameWith = [&](uint32_t color, float sizeX, float sizeY) {
        ApplySun(towardsSun, color, sizeX, sizeY);
        if (BKWorld->FindObject("flare"))
            BKWorld->DeleteObject("flare", true);
        auto* flare = new SUNFLARE("flare");
        flare->Fade = 1.0f;
        return Frame([&] {
            flare->TimeStep(0.01f);
            flare->Render();
        });
    };
    const FRAMEPICTURE none = frameWith(0, 40, 40);
    ASSERT_GT(none.Width, 0);
    EXPECT_EQ(RegionShare(none, {0, 0, none.Width, none.Height}, Bright), 0.0) << "a time of day without sun flare";

    // The lens-flare elements do not depend on the size factors: the sun
    // sprite is where a frame with the set-up's sizes differs from one with
    // the smallest sizes. Half sizes: screen width / 960 x 1.2 x the factor.
    const FRAMEPICTURE tiny = frameWith(0xFFFFFF, 0.01f, 0.01f);
    const struct {
        float sizeX, sizeY;
    } cases[] = {{40, 40}, {60, 30}};
    for (const auto& c : cases) {
        const FRAMEPICTURE frame = frameWith(0xFFFFFF, c.sizeX, c.sizeY);
        const float unit = static_cast<float>(e->CurrVMode->Width) / 960.0f * 1.2f;
        const PICTUREREGION sun = DifferenceBox(frame, tiny);
        EXPECT_NEAR(sun.Right - sun.Left, 2 * unit * c.sizeX, 3) << c.sizeX;
        EXPECT_NEAR(sun.Bottom - sun.Top, 2 * unit * c.sizeY, 3) << c.sizeY;
        EXPECT_GT(RegionShare(frame, Shrink(sun, 4), Bright), 0.9) << c.sizeX;
        // Up and to the left of the centre, towards the sun.
        EXPECT_LT(sun.Right, frame.Width / 2);
        EXPECT_LT(sun.Bottom, frame.Height / 2);
    }
}

}  // namespace
