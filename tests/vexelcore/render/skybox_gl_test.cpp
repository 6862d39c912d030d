// The sky box through the OpenGL driver: a box around the camera in world
// space whose four sides and top each show their own part of the sky picture
// in the direction they lie, whichever way the camera turns; below the box's
// lower edge the frame keeps what was drawn before; anything drawn after it
// covers it, however far; without the draw no sky shows.

#include "picturefixture.h"

#include <vector>

#include "shadinginfo.h"

namespace {

constexpr int TOLERANCE = 24;
constexpr int ATLAS_SIZE = 256;
constexpr int CORNER = 32;  // pixels of each frame corner checked

// The sky picture: the top takes the upper-left quarter, the four sides the
// lower half (the side at z = +10 and the one at x = +10 above, z = -10 and
// x = -10 below); the rest holds the undrawn bottom.
constexpr uint32_t TOP = 0x2040E0, FRONT = 0xE04020, BACK = 0x20C040, LEFT = 0xE0C020, RIGHT = 0xC020C0,
                   UNDRAWN = 0x808080, BLACK = 0, ORANGE = 0xFF8000;
constexpr uint32_t SKY_COLORS[] = {TOP, FRONT, BACK, LEFT, RIGHT};

// Camera angles in 256ths of a turn. Raised by 45 degrees the whole frame
// lies above the box's lower edge (the vertical field of view is 76 degrees).
constexpr float LEVEL = 0, RAISED = 32, STRAIGHT_UP = 64;
constexpr float AHEAD = 0, TO_LEFT = 64, BEHIND = 128, TO_RIGHT = 192;  // +z, -x, -z, +x

std::vector<uint32_t> SkyAtlas()
{
    std::vector<uint32_t> p(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE);
    for (int y = 0; y < ATLAS_SIZE; ++y)
        for (int x = 0; x < ATLAS_SIZE; ++x) {
            const bool left = x < ATLAS_SIZE / 2;
            uint32_t c = left ? TOP : UNDRAWN;
            if (y >= 3 * ATLAS_SIZE / 4)
                c = left ? BACK : LEFT;
            else if (y >= ATLAS_SIZE / 2)
                c = left ? FRONT : RIGHT;
            p[static_cast<size_t>(y) * ATLAS_SIZE + static_cast<size_t>(x)] = c;
        }
    return p;
}

bool IsSky(uint32_t c)
{
    for (uint32_t s : SKY_COLORS)
        if (ColorNear(c, s, TOLERANCE))
            return true;
    return false;
}

}  // namespace

class SkyBoxPicture : public PictureFixture {
protected:
    void SetUp() override
    {
        PictureFixture::SetUp();
        if (IsSkipped())
            return;
        e = Start();
        const std::vector<uint32_t> atlas = SkyAtlas();
        WritePictureTexture("pictest/sky", ATLAS_SIZE, ATLAS_SIZE, atlas);
        WritePictureTexture("pictest/skyh", ATLAS_SIZE, ATLAS_SIZE, atlas);
        e->SetupSkyBox("pictest/sky");
    }

    // A frame seen from away from the origin with the given pitch and
    // heading, with or without the sky box, then `after`.
    FRAMEPICTURE Look(float pitch, float heading, bool sky, const std::function<void()>& after = nullptr)
    {
        e->Camera.SetCameraPositionXYZ(300, 12, -150);
        e->Camera.SetCameraAngles(pitch, heading, 0);
        e->Camera.CameraCut();
        e->Camera.StoreCameraSnapshot();
        return Frame([&] {
            if (sky)
                e->RenderSkyBox();
            if (after)
                after();
        });
    }

    PICTUREREGION Whole() const { return Region2D(0, 0, 640, 480); }
};

TEST_F(SkyBoxPicture, EveryWayTheCameraLooksAboveTheLowerEdgeIsSkyOfThatSide)
{
    struct VIEW {
        const char* Name;
        float Pitch, Heading;
        uint32_t Side;  // seen in the lower middle of the frame
    };
    const VIEW views[] = {
        {"ahead", RAISED, AHEAD, FRONT},          {"to the left", RAISED, TO_LEFT, LEFT},
        {"behind", RAISED, BEHIND, BACK},         {"to the right", RAISED, TO_RIGHT, RIGHT},
        {"straight up", STRAIGHT_UP, AHEAD, TOP},
    };
    for (const VIEW& v : views) {
        SCOPED_TRACE(v.Name);
        const FRAMEPICTURE shown = Look(v.Pitch, v.Heading, true);
        ASSERT_GT(shown.Width, 0);
        EXPECT_GT(RegionShare(shown, Whole(), IsSky), 0.99);
        EXPECT_EQ(ColorShare(shown, Whole(), BLACK, TOLERANCE), 0.0);
        EXPECT_EQ(ColorShare(shown, Whole(), UNDRAWN, TOLERANCE), 0.0);
        const int w = shown.Width, h = shown.Height;
        for (const PICTUREREGION corner :
             {PICTUREREGION{0, 0, CORNER, CORNER}, PICTUREREGION{w - CORNER, 0, w, CORNER},
              PICTUREREGION{0, h - CORNER, CORNER, h}, PICTUREREGION{w - CORNER, h - CORNER, w, h}})
            EXPECT_EQ(RegionShare(shown, corner, IsSky), 1.0) << corner.Left << ", " << corner.Top;
        EXPECT_GT(ColorShare(shown, Region2D(280, 400, 360, 470), v.Side, TOLERANCE), 0.95);
        EXPECT_GT(ColorShare(shown, Region2D(280, 10, 360, 80), TOP, TOLERANCE), 0.95);

        const FRAMEPICTURE hidden = Look(v.Pitch, v.Heading, false);
        EXPECT_EQ(RegionShare(hidden, Whole(), IsSky), 0.0);
    }
}

TEST_F(SkyBoxPicture, LookingLevelTheSideShowsAboveTheHorizonAndTheBackdropBelowTheBox)
{
    const FRAMEPICTURE level = Look(LEVEL, AHEAD, true);
    ASSERT_GT(level.Width, 0);
    EXPECT_GT(ColorShare(level, Region2D(200, 140, 440, 230), FRONT, TOLERANCE), 0.95);
    EXPECT_GT(ColorShare(level, Region2D(0, 270, 640, 480), BLACK, 0), 0.99);
}

TEST_F(SkyBoxPicture, TheBoxTurnsWithTheSun)
{
    // A quarter turn brings the side at x = -10 ahead.
    MatrixRotationY(e->SunRotation, 64);
    const FRAMEPICTURE turned = Look(RAISED, AHEAD, true);
    ASSERT_GT(turned.Width, 0);
    EXPECT_GT(ColorShare(turned, Region2D(280, 400, 360, 470), LEFT, TOLERANCE), 0.95);
    EXPECT_GT(RegionShare(turned, Whole(), IsSky), 0.99);
}

TEST_F(SkyBoxPicture, WhatIsDrawnAfterItCoversItAtAnyDepth)
{
    const uint16_t plain = Texture("colwhite.tga");
    // A screen quad at the far end of the depth range, well beyond the box's sides.
    const auto drawQuad = [&] { DrawScreenQuad(260, 180, 380, 300, 0.9999f, ORANGE, plain); };
    const FRAMEPICTURE covered = Look(RAISED, AHEAD, true, drawQuad);
    const FRAMEPICTURE alone = Look(RAISED, AHEAD, true);
    ExpectShownThenHidden(covered, alone, Region2D(260, 180, 380, 300), ORANGE, TOLERANCE, "quad over the sky");
}
