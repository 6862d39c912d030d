// The sun flare with the recording driver: its set-up comes from the time of
// day, it follows the camera one unit towards the sun, ignores moves, fades
// through the world's line test and queues one sun sprite of the set-up's size.

#include "sunflarefixture.h"

#include <cmath>

#include "polyobj.h"

namespace {

class SunFlareTest : public SunFlareFixture {
protected:
    void SetUp() override { RenderFixture::SetUp(); }
};

TEST_F(SunFlareTest, TakesTheTimeOfDaysSetUpAndFollowsTheCamera)
{
    StartWithSun(BK3DVECTOR(0, 0, 2), 0x804020, 30, 20);
    auto* flare = new SUNFLARE("flare");
    EXPECT_TRUE(flare->BelongsTo("SUNFLARE"));
    EXPECT_EQ(flare->GetObjectFlags(), OBJFLAG_EVERVISIBLE);
    EXPECT_EQ(BKWorld->FindObject("flare"), flare);
    EXPECT_FLOAT_EQ(flare->SunDirection.z, 1.0f);  // normalised by the set-up
    EXPECT_EQ(flare->SunColor, 0x804020u);
    EXPECT_EQ(flare->SizeX, 30.0f);
    EXPECT_EQ(flare->SizeY, 20.0f);
    EXPECT_EQ(flare->Fade, 0.0f);

    e->Camera.SetCameraPositionXYZ(5, 6, 7);
    flare->TimeStep(0.01f);
    EXPECT_EQ(flare->Position.x, 5.0f);
    EXPECT_EQ(flare->Position.z, 8.0f);
    EXPECT_EQ(flare->BoundsMin.z, 7.5f);
    EXPECT_EQ(flare->BoundsMax.x, 5.5f);
    EXPECT_EQ(flare->BoundingRadius, 0.7f);
    // Moves are ignored: only the time step places the flare.
    flare->SetPositionXYZ(100, 100, 100);
    flare->Move(1, 1, 1);
    flare->SetPosition(BK3DVECTOR(-1, -1, -1));
    EXPECT_EQ(flare->Position.x, 5.0f);
}

TEST_F(SunFlareTest, FadesInWhileFreeAndQueuesTheSunSprite)
{
    StartWithSun(BK3DVECTOR(0, 0, 1), 0xFFFFFF, 30, 20);
    auto* flare = new SUNFLARE("flare");
    // A frame of 0.1 s raises the fade by 0.4; 1.0 is the limit.
    const float expected[] = {0.4f, 0.8f, 1.0f};
    for (float f : expected) {
        e->BeginScene();
        e->NumCoronaSprites = 0;
        flare->Render();
        EXPECT_FLOAT_EQ(flare->Fade, f);
        ASSERT_GE(e->NumCoronaSprites, 1);
        const CORONASPRITE& sun = e->CoronaSprites[0];
        // Half sizes: the screen width / 960 x 1.2 x the size factors.
        const float unit = static_cast<float>(e->CurrVMode->Width) / 960.0f * 1.2f;
        EXPECT_NEAR(sun.Corners[1].x - sun.Corners[0].x, 2 * unit * 30, 1e-3);
        EXPECT_NEAR(sun.Corners[2].y - sun.Corners[1].y, 2 * unit * 20, 1e-3);
        e->EndScene();
    }
}

TEST_F(SunFlareTest, OnlyStaticObjectsBetweenCameraAndSunFadeItOut)
{
    // The one-triangle model lies in y = 0 around the origin; the camera looks
    // down at it with the sun beyond it.
    StartWithSun(BK3DVECTOR(0, -1, 0), 0xFFFFFF, 30, 20);
    e->Camera.SetCameraPositionXYZ(0.1f, 5, 0.1f);
    auto* flare = new SUNFLARE("flare");
    flare->Fade = 0.5f;
    new BK3DPOLYGONOBJECT("moving", P3DLOAD_ALL, "triangle.p3d", "", OBJFLAG_LINEQUERY);
    BKWorld->UpdateDynamicObjects();
    flare->UpdateFade();
    EXPECT_FLOAT_EQ(flare->Fade, 0.9f);  // a dynamic object never blocks
    BKWorld->DeleteObject("moving", true);
    auto* wall =
        new BK3DPOLYGONOBJECT("wall", P3DLOAD_ALL, "triangle.p3d", "", OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA);
    BKWorld->MakeObjectStatic(wall);
    const float expected[] = {0.5f, 0.1f, 0.0f};
    for (float f : expected) {
        flare->UpdateFade();
        EXPECT_NEAR(flare->Fade, f, 1e-5);
    }
}

TEST_F(SunFlareTest, DrawsNothingWithoutSunColourOrCoronas)
{
    struct Case {
        uint32_t color;
        uint8_t coronas;
    } cases[] = {{0, 1}, {0xFFFFFF, 0}};
    StartWithSun(BK3DVECTOR(0, 0, 1), 0xFFFFFF, 30, 20);
    for (const Case& c : cases) {
        ApplySun(BK3DVECTOR(0, 0, 1), c.color, 30, 20);
        e->SetCoronaOption(c.coronas);
        if (BKWorld->FindObject("flare"))
            BKWorld->DeleteObject("flare", true);
        auto* flare = new SUNFLARE("flare");
        e->BeginScene();
        e->NumCoronaSprites = 0;
        flare->Render();
        EXPECT_EQ(e->NumCoronaSprites, 0);
        EXPECT_EQ(flare->Fade, 0.0f);
        e->EndScene();
    }
}

}  // namespace
