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

// The pixel at (x, y) of the last presented frame.
struct FRAMEPIXEL {
    int Red = 0, Green = 0, Blue = 0;
};
FRAMEPIXEL PixelAt(int x, int y)
{
    const FRAMEPICTURE f = ReadFramePicture();
    if (x < 0 || y < 0 || x >= f.Width || y >= f.Height)
        return {};
    return {f.Red(x, y), f.Green(x, y), f.Blue(x, y)};
}

class PlantGl : public PlantFixture {
protected:
    // Where the last frame's camera shows a point of the tile.
    void Project(const BK3DVECTOR& p, int& x, int& y)
    {
        BK3DVERTEX in = {};
        in.x = p.x, in.y = p.y, in.z = p.z;
        Vertex3D out;
        BKRender->ProjectVertices(1, &in, &out, nullptr);
        x = static_cast<int>(out.x), y = static_cast<int>(out.y);
    }
    // Frames until the page's fade-in is over.
    void Settle()
    {
        for (int i = 0; i < 50; ++i) {
            BKRender->SetFrameTime(0.1f);
            gui->RunFrame();
        }
    }
};

TEST_F(PlantGl, ThePlacingAreaIsDrawnOverTheTileAndGoesWithTheSets)
{
    Start("street.bfl");
    Settle();
    // The middle of the area's top face (the first set: centre 3, -10).
    const VEGETATIONINSTANCETEMP& s = PForgeInfo.Set[0];
    int x = 0, y = 0;
    Project(BK3DVECTOR(s.Center.x, TileHeight(), s.Center.z + s.Box.z / 4), x, y);
    const FRAMEPIXEL with = PixelAt(x, y);
    EXPECT_GT(with.Red, 200) << x << "," << y;
    EXPECT_GT(with.Red, with.Green + 80);
    // Far outside the area on the tile the red is the tile's own, darker.
    int fx = 0, fy = 0;
    Project(BK3DVECTOR(15.0f, TileHeight(), -10.0f), fx, fy);
    EXPECT_LT(PixelAt(fx, fy).Red, with.Red - 40);

    // Without sets the area is gone from the same pixel.
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    ASSERT_EQ(PForgeInfo.NumSets, 0);
    Settle();
    const FRAMEPIXEL without = PixelAt(x, y);
    EXPECT_LT(without.Red, with.Red - 40);
    EXPECT_GT(without.Red, 0);  // the tile is still there
}

}  // namespace
