// The placing area of the current set through the OpenGL driver under a
// display: the frame buffer, read through its lock, shows the area's additive
// red over the tile where the camera sees the area's centre, and loses it when
// the tile has no sets.

#include "plantfixture.h"

#include "engine.h"
#include "framepicture.h"
#include "rendrv/init.h"
#include "vegdisplay.h"
#include "vegeditor.h"
#include "vegsection.h"

#include <vector>

namespace {

using PlantGl = PlantFixture;

TEST_F(PlantGl, ThePlacingAreaIsDrawnOverTheTileAndGoesWithTheSets)
{
    Start("street.bfl");
    Settle();
    const FRAMEPICTURE shown = ReadFramePicture();
    // The middle of the area's top face (the first set: centre 3, -10).
    const VEGETATIONINSTANCETEMP& s = PForgeInfo.Set[0];
    const auto [x, y] = ProjectToPicture(shown, BK3DVECTOR(s.Center.x, TileHeight(), s.Center.z + s.Box.z / 4));
    const int red = shown.Red(x, y);
    EXPECT_GT(red, 200) << x << "," << y;
    EXPECT_GT(red, shown.Green(x, y) + 80);
    // Far outside the area on the tile the red is the tile's own, darker.
    const PICTUREPOINT far = ProjectToPicture(shown, BK3DVECTOR(15.0f, TileHeight(), -10.0f));
    EXPECT_LT(shown.Red(far.X, far.Y), red - 40);

    // Without sets the area is gone from the same pixel.
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    ASSERT_EQ(PForgeInfo.NumSets, 0);
    Settle();
    const FRAMEPICTURE without = ReadFramePicture();
    EXPECT_LT(without.Red(x, y), red - 40);
    EXPECT_GT(without.Red(x, y), 0);  // the tile is still there
}

}  // namespace
