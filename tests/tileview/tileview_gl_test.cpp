// tileview with the OpenGL driver under a display: the frames read back through
// the driver's frame-buffer lock show the tile where the camera looks, the red
// checkpoint area of a checkpoint tile (and none without), the AI links' radius
// discs that come and go with N and show around the node texts, the links of
// the sample roads above the road, the level-of-detail panel and the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine.h"
#include "framepicture.h"
#include "fieldobject.h"
#include "nodelist.h"
#include "nodeslot.h"
#include "tileview.h"
#include "tileviewfixture.h"
#include "vecops.h"

namespace {

int Red(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(uint32_t c) { return static_cast<int>(c & 0xFF); }

// A point of the checkpoint gate's upper half, in front of the sky and beside the links.
BK3DVECTOR GateHigh()
{
    const BK3DVECTOR& p = *TileView.Tile->GetObjectPosition();
    return BK3DVECTOR(p.x + 3.0f, p.y + 6.0f, p.z);
}

// A node of the tile where the links draw it (half a unit above the model's bottom).
BK3DVECTOR NodeAt(uint8_t slot)
{
    NODE node;
    node.Slot = slot;
    BK3DFIELDOBJECT& tile = *TileView.Tile;
    BK3DVECTOR at =
        VAdd(GetNodeSlotOffset(node, tile.GetRotatedSizeX(), tile.GetRotatedSizeY()), *tile.GetObjectPosition());
    at.y += 0.5f - tile.Height / 2;
    return at;
}

BK3DVECTOR MiddleNode() { return NodeAt(SLOT_M1); }

// A point 4 units in front of the middle node (below the gate on the screen),
// where its radius discs lie.
BK3DVECTOR BesideMiddleNode() { return VAdd(MiddleNode(), BK3DVECTOR(1.0f, 0, -4.0f)); }

// Pixels of the region that show the same as in the other picture.
int SamePixels(const FRAMEPICTURE& a, const FRAMEPICTURE& b, PICTUREREGION r)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += ColorNear(a.At(x, y), b.At(x, y), 6);
    return n;
}

// Pixels in the rectangle (2D units of the 480-high space) that satisfy the test.
template <typename Test>
int CountPixels(const FRAMEPICTURE& f, float width2D, float x1, float y1, float x2, float y2, Test test)
{
    const float sx = static_cast<float>(f.Width) / width2D;
    const float sy = static_cast<float>(f.Height) / 480.0f;
    int n = 0;
    for (int y = static_cast<int>(y1 * sy); y < static_cast<int>(y2 * sy) && y < f.Height; ++y)
        for (int x = static_cast<int>(x1 * sx); x < static_cast<int>(x2 * sx) && x < f.Width; ++x)
            n += test(f.At(x, y));
    return n;
}

bool IsRedArea(uint32_t c) { return Red(c) > Green(c) + 80 && Red(c) > Blue(c) + 80; }

// A white node name's pixel.
bool IsNearWhite(uint32_t c) { return Red(c) >= 200 && Green(c) >= 200 && Blue(c) >= 200; }

// The green of a preferred link's line (the discs may add their blue).
bool IsPreferredLink(uint32_t c) { return Green(c) > Red(c) + 60; }

}  // namespace

using TileViewGl = TileViewFixture;

TEST_F(TileViewGl, TheGateTileShowsItsCheckpointItsLinksWithNAndItsPanel)
{
    auto* input = new ViewerScriptInput;
    FRAMEPICTURE off, on, offAgain;
    PICTUREPOINT gate, disc, node;
    float width2D = 0;
    input->Script[6] = [&](ViewerScriptInput& in) {
        off = ReadFramePicture();
        width2D = BKRender->CurrVMode->Width2D;
        ASSERT_GT(off.Width, 0);
        gate = ProjectToPicture(off, GateHigh());
        disc = ProjectToPicture(off, BesideMiddleNode());
        node = ProjectToPicture(off, MiddleNode());
        in.Tap("N");
    };
    input->Script[10] = [&](ViewerScriptInput& in) {
        on = ReadFramePicture();
        in.Tap("N");
    };
    input->Script[14] = [&](ViewerScriptInput&) { offAgain = ReadFramePicture(); };
    EXPECT_EQ(Run("gate.bfl", input), 1);
    ASSERT_GT(on.Width, 0);
    ASSERT_GT(offAgain.Width, 0);
    // The checkpoint area: red over the sky, with and without the links.
    for (const FRAMEPICTURE* f : {&off, &on, &offAgain})
        EXPECT_TRUE(IsRedArea(f->At(gate.X, gate.Y)))
            << std::hex << f->At(gate.X, gate.Y) << " at " << std::dec << gate.X << "," << gate.Y;
    // The radius discs around the middle node (free: blue) come with N and go with it.
    const uint32_t before = off.At(disc.X, disc.Y), with = on.At(disc.X, disc.Y), after = offAgain.At(disc.X, disc.Y);
    EXPECT_GT(Blue(with), Blue(before) + 60) << std::hex << before << " " << with;
    EXPECT_NEAR(Blue(after), Blue(before), 8) << std::hex << before << " " << after;
    EXPECT_NEAR(Red(after), Red(before), 8) << std::hex << before << " " << after;
    // The middle node's texts ("m1=free", from the node to the right) lie
    // inside its discs: the discs drawn after them tint the space between the
    // letters as everywhere around, so nothing of the picture without links
    // shows through beside the node.
    const PICTUREREGION texts{node.X - 20, node.Y - 5, node.X + 40, node.Y + 5};
    EXPECT_LE(SamePixels(off, on, texts), 2);

    // The level-of-detail panel (rows 420 to 460 from x 10, the small glyphs
    // blended with the backdrop): one row in green, the others grey; the title in
    // its light blue over the sky at the top right.
    auto green = [](uint32_t c) { return Green(c) > Red(c) + 30 && Green(c) > Blue(c) + 30; };
    auto grey = [](uint32_t c) {
        return Red(c) > 60 && std::abs(Red(c) - Green(c)) < 8 && std::abs(Red(c) - Blue(c)) < 8;
    };
    auto title = [](uint32_t c) { return Red(c) > 100 && Blue(c) > Red(c) + 30 && Green(c) > Red(c) + 10; };
    EXPECT_GT(CountPixels(off, width2D, 10, 400, 200, 462, green), 40);
    EXPECT_GT(CountPixels(off, width2D, 10, 400, 200, 462, grey), 40);
    EXPECT_GT(CountPixels(off, width2D, width2D - 220, 14, width2D - 20, 60, title), 8);
}

TEST_F(TileViewGl, ATileWithoutCheckpointShowsNoAreaAndTheTileWhereTheCameraLooks)
{
    WriteTile("gateplain.bfl", "Brakkon tile object\r\nPlain gate\r\ngate.p3d\r\n1 1\r\nGROUND_FLAT 0\r\nNONE\r\n"
                               "0.0\r\n0\r\n0\r\n0\r\ndefault\r\nstop\r\n\r\n"
                               "------------------- VEGETATION -------------------\r\n\r\nNO_VEGETATION\r\n");
    auto* input = new ViewerScriptInput;
    FRAMEPICTURE frame;
    PICTUREPOINT gate;
    input->Script[6] = [&](ViewerScriptInput&) {
        frame = ReadFramePicture();
        gate = ProjectToPicture(frame, GateHigh());
    };
    EXPECT_EQ(Run("gateplain.bfl", input), 1);
    ASSERT_GT(frame.Width, 0);
    ASSERT_TRUE(frame.Contains(gate.X, gate.Y)) << gate.X << "," << gate.Y;
    EXPECT_FALSE(IsRedArea(frame.At(gate.X, gate.Y))) << std::hex << frame.At(gate.X, gate.Y);
    // The camera looks at the tile's centre: the floor fills the middle of the frame.
    const uint32_t middle = frame.At(frame.Width / 2, frame.Height / 2 + 4);
    EXPECT_GT(Red(middle) + Green(middle) + Blue(middle), 120) << std::hex << middle;
    EXPECT_FALSE(IsRedArea(middle));
}

TEST_F(TileViewGl, TheSampleRoadsShowTheirLinksAboveTheRoadWithN)
{
    // The links lie half a unit above the model's bottom, above the road: the
    // middle of the preferred link from u1 to m1 shows green over the red road
    // with N, and is not there without.
    for (const char* tile : {"street.bfl", "crossing.bfl"}) {
        SCOPED_TRACE(tile);
        auto* input = new ViewerScriptInput;
        FRAMEPICTURE off, on;
        PICTUREPOINT link;
        input->Script[6] = [&](ViewerScriptInput& in) {
            off = ReadFramePicture();
            link = ProjectToPicture(off, VScale(VAdd(NodeAt(SLOT_U1), NodeAt(SLOT_M1)), 0.5f));
            in.Tap("N");
        };
        input->Script[10] = [&](ViewerScriptInput&) { on = ReadFramePicture(); };
        EXPECT_EQ(Run(tile, input), 1);
        ASSERT_GT(on.Width, 0);
        const PICTUREREGION around = Around(static_cast<float>(link.X), static_cast<float>(link.Y), 2);
        EXPECT_GT(RegionShare(on, around, IsPreferredLink), 0.0) << link.X << "," << link.Y;
        EXPECT_EQ(RegionShare(off, around, IsPreferredLink), 0.0) << link.X << "," << link.Y;
        EXPECT_TRUE(IsRedArea(off.At(link.X, link.Y))) << std::hex << off.At(link.X, link.Y);
    }
}

// The white node names read on the radius discs: around the middle node, where
// three discs lie over one another on the gate, its name "m1" shows in white,
// while the discs beside it (above and below the text, clear of the link line
// and its arrow heads) stay far from white.
TEST_F(TileViewGl, TheNodeNamesStandOutFromTheDiscsAroundThem)
{
    for (const char* tile : {"gate.bfl", "street.bfl"}) {
        SCOPED_TRACE(tile);
        auto* input = new ViewerScriptInput;
        FRAMEPICTURE off, on;
        PICTUREPOINT node;
        input->Script[6] = [&](ViewerScriptInput& in) {
            off = ReadFramePicture();
            node = ProjectToPicture(off, MiddleNode());
            in.Tap("N");
        };
        input->Script[10] = [&](ViewerScriptInput&) { on = ReadFramePicture(); };
        EXPECT_EQ(Run(tile, input), 1);
        ASSERT_GT(on.Width, 0);
        const PICTUREREGION text{node.X - 20, node.Y - 5, node.X + 50, node.Y + 5};
        const PICTUREREGION discAbove{node.X - 40, node.Y - 14, node.X - 12, node.Y - 7};
        const PICTUREREGION discBelow{node.X + 12, node.Y + 7, node.X + 40, node.Y + 14};
        const double names = RegionShare(on, text, IsNearWhite) * (text.Right - text.Left) * (text.Bottom - text.Top);
        EXPECT_GE(names, 8.0) << node.X << "," << node.Y;
        EXPECT_LT(RegionShare(off, text, IsNearWhite), 0.01);
        for (const PICTUREREGION& disc : {discAbove, discBelow}) {
            EXPECT_LE(RegionShare(on, disc, IsNearWhite), 0.02) << std::hex << on.At(disc.Left + 4, disc.Top + 3);
            // The discs are there: they change the picture.
            EXPECT_LT(SamePixels(off, on, disc), (disc.Right - disc.Left) * (disc.Bottom - disc.Top) / 4);
        }
    }
}
