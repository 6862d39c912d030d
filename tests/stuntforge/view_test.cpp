// The 3D view: camera, boxes and the mouse drag.
#include "stuntfixture.h"

#include <cmath>
#include <cstring>

#include "engine.h"
#include "stunt.h"
#include "stuntsets.h"

namespace {
void ExpectNear(const BK3DVECTOR& a, const BK3DVECTOR& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}  // namespace

TEST(StuntBoxDrop, CentresSnapToHalfUnitsAndStayInsideTheTile)
{
    struct Case {
        BK3DVECTOR Centre, Extension, Dropped;
    };
    // A tile 20 long and 40 deep.
    const Case cases[] = {
        {{3.74f, 1.0f, -3.74f}, {2, 2, 2}, {3.5f, 1.0f, -3.5f}},
        {{-3.74f, 1.0f, -5.0f}, {2, 2, 2}, {1.0f, 1.0f, -5.0f}},     // past x 0: flush with it
        {{25.0f, 1.0f, -5.0f}, {4, 2, 2}, {18.0f, 1.0f, -5.0f}},     // past the length
        {{10.0f, -20.0f, -5.0f}, {4, 4, 2}, {10.0f, -8.0f, -5.0f}},  // the bottom stays at -10
        {{10.0f, 1.0f, 0.9f}, {4, 2, 4}, {10.0f, 1.0f, -2.0f}},      // past z 0
        {{10.0f, 1.0f, -45.0f}, {4, 2, 4}, {10.0f, 1.0f, -38.0f}},   // past minus the depth
        {{5.0f, 1.0f, -5.0f}, {30, 2, 50}, {5.0f, 1.0f, -15.0f}},    // wider than the tile: the far side
        {{10.26f, 2.99f, -7.51f}, {1, 1, 1}, {10.0f, 2.5f, -7.5f}},
    };
    for (const Case& c : cases)
        ExpectNear(SnapDroppedBox(c.Centre, c.Extension, 20.0f, 40.0f), c.Dropped);
}

TEST_F(StuntFixture, TheCameraCirclesAboveTheTileCentre)
{
    Start();
    const float d = 1.5f * std::sqrt(20.0f * 20 + 4.0f * 4 + 40.0f * 40) / 2;
    EXPECT_NEAR(StuntCamera.Distance, d, 1e-3f);
    EXPECT_FLOAT_EQ(StuntCamera.Pitch, -32.0f);
    const BK3DVECTOR reset = StuntCamera.Offset;
    ExpectNear(reset, BK3DVECTOR(0, d / std::sqrt(2.0f), -d / std::sqrt(2.0f)));
    ExpectNear(*BKRender->Camera.GetCameraPosition(), BK3DVECTOR(10 + reset.x, 2 + 2 + reset.y, -20 + reset.z));

    // A click into the view without moving: the same place, now from the rotations.
    MoveMouseTo(200, 200);
    UpdateStep();
    SetLeftButton(true);
    UpdateStep();
    ExpectNear(StuntCamera.Offset, reset);
    // Left: turn by half the mouse movement.
    MoveMouseTo(220, 210);
    UpdateStep();
    EXPECT_FLOAT_EQ(StuntCamera.Yaw, 10.0f);
    EXPECT_FLOAT_EQ(StuntCamera.Pitch, -27.0f);
    SetLeftButton(false);
    UpdateStep();
    // Right: the mouse up moves the camera away.
    Input->Mouse.Buttons[1] = 0x80;
    UpdateStep();
    MoveMouseTo(220, 190);
    UpdateStep();
    EXPECT_NEAR(StuntCamera.Distance, d + 2.0f, 1e-3f);
    EXPECT_NEAR(std::sqrt(StuntCamera.Offset.x * StuntCamera.Offset.x + StuntCamera.Offset.y * StuntCamera.Offset.y +
                          StuntCamera.Offset.z * StuntCamera.Offset.z),
                d + 2.0f, 1e-3f);
}

TEST_F(StuntFixture, ControlDragsTheBoxOnTheGroundAndADropIsAChange)
{
    Start();
    const BK3DVECTOR before = StuntsInfo.Set[0].Center[0];  // (10, 1, -10), 8 x 2 x 2
    Input->PressKey("Left Ctrl");
    MoveMouseTo(200, 200);
    SetLeftButton(true);
    UpdateStep();
    EXPECT_EQ(StuntDrag.Dragging, 1);
    EXPECT_EQ(StuntDrag.GroundPlane, 1);
    const float yaw = StuntCamera.Yaw;
    MoveMouseTo(220, 160);  // right and up: right on the screen and away from the camera
    UpdateStep();
    EXPECT_FLOAT_EQ(StuntCamera.Yaw, yaw);  // the camera stays while a box is dragged
    ExpectNear(StuntDrag.Offset, BK3DVECTOR(1.0f, 0, 2.0f));
    ExpectNear(StuntBoxCorners(0)[0], BK3DVECTOR(11.0f - 4, 0, -8.0f + 1));
    EXPECT_EQ(StuntsInfo.Modified, 0);
    SetLeftButton(false);
    UpdateStep();
    Input->ReleaseKey("Left Ctrl");
    EXPECT_EQ(StuntDrag.Dragging, 0);
    ExpectNear(StuntsInfo.Set[0].Center[0], BK3DVECTOR(before.x + 1, before.y, before.z + 2));
    EXPECT_EQ(StuntsInfo.Modified, 1);

    // Shift lifts; far past the tile's edge the box ends flush with it.
    Input->PressKey("Left Shift");
    SetLeftButton(true);
    UpdateStep();
    EXPECT_EQ(StuntDrag.GroundPlane, 0);
    MoveMouseTo(220, 60);
    UpdateStep();
    ExpectNear(StuntDrag.Offset, BK3DVECTOR(0, 5.0f, 0));
    SetLeftButton(false);
    UpdateStep();
    Input->ReleaseKey("Left Shift");
    EXPECT_FLOAT_EQ(StuntsInfo.Set[0].Center[0].y, 6.0f);
}

TEST_F(StuntFixture, ABoxIsDrawnAtLeastOneUnitWideButKeepsItsSize)
{
    Start();
    Type("inpBox1ExtensionZ", "0.5");
    EXPECT_FLOAT_EQ(StuntsInfo.Set[0].Extension[0].z, 0.5f);
    const BK3DVECTOR* corners = StuntBoxCorners(0);
    EXPECT_FLOAT_EQ(corners[0].z - corners[3].z, 1.0f);
    EXPECT_FLOAT_EQ(corners[1].x - corners[0].x, 8.0f);
    EXPECT_FLOAT_EQ(corners[4].y - corners[0].y, 2.0f);
}

TEST_F(StuntFixture, WithoutSetsTheMouseOnlyTurnsTheCamera)
{
    WriteFile(TilePath("minijump.bst"), "Brakkon tile's stunt definitions\r\n0\r\n\r\n");
    Start();
    ASSERT_EQ(StuntsInfo.NumSets, 0);
    Input->PressKey("Left Shift");
    MoveMouseTo(200, 200);
    UpdateStep();
    SetLeftButton(true);
    UpdateStep();
    MoveMouseTo(240, 200);
    UpdateStep();
    EXPECT_EQ(StuntDrag.Dragging, 0);
    EXPECT_FLOAT_EQ(StuntCamera.Yaw, 20.0f);
}
