/*
 * Drives the engine on the recording driver to check rendering and world queries. It covers an
 * object's draw reaching the driver, distance culling, level-of-detail choice, line queries
 * against dynamic, static and listed objects, light boxes, lighting with the shadow fader and the
 * baked sun direction. Rendering tests bracket a frame with OpenScene and FinishScene and read
 * only the driver calls recorded after the CallCount taken just before. Objects are made with new
 * and not deleted by the tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "polyobj.h"
#include "recordlog.h"
#include "sceneservices.h"
#include "scenefixture.h"

namespace {

using SceneRender = SceneFixture;

TEST_F(SceneRender, AnObjectsDrawReachesTheDriver)
{
    auto* o = new BK3DPOLYGONOBJECT("car", P3DLOAD_ALL, "samplecar.p3d", "", 0);
    // UpdateDynamicObjects puts the new object into the world before rendering; the camera at (0,
    // 2, -20) looks along +z toward it.
    BKWorld->UpdateDynamicObjects();
    BKRender->Camera.SetCameraPositionXYZ(0, 2, -20);
    const size_t from = CallCount();
    // Service counters are copied before the frame, so only this frame's flushes are compared: two
    // alpha flushes and one corona flush.
    const SCENESERVICECOUNTS before = SceneServiceCounts;
    BKRender->OpenScene();
    BKWorld->RenderWorld();
    BKRender->FinishScene();
    // Every visible mesh draws one buffer per texture it uses.
    EXPECT_FALSE(Calls("CreateBuffer", from).empty());
    EXPECT_FALSE(Calls("DrawBuffer", from).empty());
    EXPECT_EQ(o->VisibleLastFrame, 1);
    EXPECT_EQ(SceneServiceCounts.AlphaFlushes, before.AlphaFlushes + 2);
    EXPECT_EQ(SceneServiceCounts.CoronaFlushes, before.CoronaFlushes + 1);
    EXPECT_EQ(RecomputeVisibility, 0);
}

TEST_F(SceneRender, FarObjectsAreNotDrawn)
{
    auto* o = new BK3DPOLYGONOBJECT("tri", P3DLOAD_ALL, "triangle.p3d", "", 0);
    BKWorld->UpdateDynamicObjects();
    // Render is called directly, so only this object could draw; 1% beyond its maximum render
    // distance it must issue no DrawBuffer at all.
    o->CameraDistance = o->MaxRenderDistance * 1.01f;
    const size_t from = CallCount();
    BKRender->OpenScene();
    o->Render();
    BKRender->FinishScene();
    EXPECT_TRUE(Calls("DrawBuffer", from).empty());
}

TEST_F(SceneRender, LevelsFollowTheCameraDistance)
{
    auto* o = new BK3DPOLYGONOBJECT("car", P3DLOAD_ALL, "samplecar.p3d", "", 0);
    // d points at the camera's LOD distances from index 4 on; half of d[0] keeps the main mesh at
    // level 0.
    const float* d = BKRender->Camera.GetLodDistances() + 4;
    BK3DMESH& main = o->Mesh[0];
    o->CameraDistance = d[0] * 0.5f;
    o->SelectLodMeshes();
    EXPECT_EQ(main.LodLevel, 0);
    o->CameraDistance = d[3] * 2;
    o->SelectLodMeshes();
    EXPECT_EQ(main.LodLevel, 0);  // at most twice a second
    // The second selection came too soon and kept level 0; after ResetLodTimer twice d[3] selects
    // level 3, whose mesh becomes CurrentLod.
    o->ResetLodTimer();
    o->SelectLodMeshes();
    EXPECT_EQ(main.LodLevel, 3);
    EXPECT_EQ(main.CurrentLod, main.LodMesh[3]);
}

}  // namespace

namespace {

using WorldQuery = SceneFixture;

TEST_F(WorldQuery, SegmentsAgainstAModel)
{
    // The one-triangle model lies in y = 0 around the origin, its normal up.
    auto* plain = new BK3DPOLYGONOBJECT("plain", P3DLOAD_ALL, "triangle.p3d", "", 0);
    BKWorld->UpdateDynamicObjects();
    const BK3DVECTOR below(0.1f, -5, 0.1f), above(0.1f, 5, 0.1f);
    EXPECT_FALSE(BKWorld->TestLineAgainstWorld(below, above, true, 0, nullptr));  // no line-query flag
    // So an object passed as the last argument is tested even though the world query leaves it
    // out.
    EXPECT_TRUE(BKWorld->TestLineAgainstWorld(below, above, true, 0, plain));     // tested first
    BKWorld->DeleteObject("plain", true);

    // Moved to (10, 0, -10), so the segment at x 10.1, z -9.9 crosses its triangle 0.1 from its
    // origin, as the first one did.
    auto* o = new BK3DPOLYGONOBJECT("hit", P3DLOAD_ALL, "triangle.p3d", "", OBJFLAG_LINEQUERY);
    o->Move(10, 0, -10);
    BKWorld->UpdateDynamicObjects();
    const BK3DVECTOR from(10.1f, -5, -9.9f), to(10.1f, 5, -9.9f);
    EXPECT_TRUE(BKWorld->TestLineAgainstWorldIgnoring(from, to, true, 0, nullptr));
    EXPECT_FALSE(BKWorld->TestLineAgainstWorldIgnoring(from, to, true, 0, o));
    EXPECT_FALSE(BKWorld->TestLineAgainstWorldIgnoring(to, from, true, 0, nullptr));  // against the normal
    // x 15 is 5 units past the moved triangle's origin, so this segment misses it.
    EXPECT_FALSE(
        BKWorld->TestLineAgainstWorldIgnoring(BK3DVECTOR(15, -5, -10), BK3DVECTOR(15, 5, -10), true, 0, nullptr));
    LINEQUERY q;
    // FindLineHit fills q with the object hit, the point where the segment crosses y = 0 and the
    // up normal.
    ASSERT_TRUE(BKWorld->FindLineHit(from, to, 0, q));
    EXPECT_EQ(q.HitObject, o);
    EXPECT_NEAR(q.HitPoint.x, 10.1f, 1e-4);
    EXPECT_NEAR(q.HitPoint.y, 0, 1e-4);
    EXPECT_NEAR(q.HitNormal.y, 1, 1e-4);
}

TEST_F(WorldQuery, StaticsAndListedObjects)
{
    auto* s1 = new BK3DPOLYGONOBJECT("s1", P3DLOAD_ALL, "triangle.p3d", "", OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA);
    s1->Move(50, 0, -50);
    BKWorld->MakeObjectStatic(s1);
    const BK3DVECTOR from(50.1f, -5, -49.9f), to(50.1f, 5, -49.9f);
    LINEQUERY q;
    // Once static, the object is found by the static query but not by the dynamic one, and
    // ignoring it leaves nothing to hit; an explicit list tests it directly.
    EXPECT_TRUE(BKWorld->TestLineAgainstStatics(from, to, 0, q));
    EXPECT_EQ(q.HitObject, s1);
    EXPECT_FALSE(BKWorld->TestLineAgainstDynamics(from, to, 0, q));
    EXPECT_FALSE(BKWorld->FindLineHitIgnoring(from, to, 0, s1, q));
    BK3DOBJECT* list[1] = {s1};
    EXPECT_TRUE(BKWorld->TestLineAgainstObjects(1, list, from, to, 0));
    EXPECT_TRUE(BKWorld->FindLineHitOnObjects(1, list, from, to, 0, q));
    EXPECT_NEAR(q.HitPoint.z, -49.9f, 1e-4);
}

TEST_F(WorldQuery, LightBoxesEndJustBeyondWhatTheirRaysHit)
{
    // A crate at (20, 0, -20) that line queries see (its tracing mesh: a box of
    // half size 1 about the centre), and a car far off whose first light is
    // placed beside the crate. The light's six rays of its range along -x, +x,
    // -z, +z, -y, +y end its box: a face whose ray hits the crate lies 0.2
    // beyond the hit, away from the light; the others at the range.
    auto* crate = new BK3DPOLYGONOBJECT("crate", P3DLOAD_ALL, "crates/crate.p3d", "", OBJFLAG_LINEQUERY);
    crate->Move(20, 0, -20);
    auto* car = new BK3DPOLYGONOBJECT("car", P3DLOAD_ALL, "samplecar.p3d", "", 0);
    car->Move(80, 0, -80);
    BKWorld->UpdateDynamicObjects();
    struct Case {
        const char* name;
        BK3DVECTOR light;
        BK3DVECTOR min, max;
    } cases[] = {
        {"crate to the right", {16.5f, 0.3f, -19.6f}, {11.5f, -4.7f, -24.6f}, {19.2f, 5.3f, -14.6f}},
        {"crate to the left", {23.4f, 0.2f, -20.5f}, {20.8f, -4.8f, -25.5f}, {28.4f, 5.2f, -15.5f}},
        {"crate ahead", {20.3f, 0.5f, -23.6f}, {15.3f, -4.5f, -28.6f}, {25.3f, 5.5f, -20.8f}},
        {"crate below", {19.6f, 4.0f, -20.2f}, {14.6f, 0.8f, -25.2f}, {24.6f, 9.0f, -15.2f}},
        {"crate behind", {19.7f, 0.4f, -16.4f}, {14.7f, -4.6f, -19.2f}, {24.7f, 5.4f, -11.4f}},
        {"crate above", {20.4f, -4.2f, -19.7f}, {15.4f, -9.2f, -24.7f}, {25.4f, -0.8f, -14.7f}},
    };
    BK3DLIGHT& l = car->Light[0];
    // Worked case "crate to the right": light at x 16.5 with range 5, the +x ray hits the crate
    // face at x 19, so BoxMax.x is 19.2; the other faces lie at the range, x 11.5, y 0.3 ± 5 and z
    // -19.6 ± 5.
    for (const Case& c : cases) {
        l.Position = c.light;
        l.Range = 5;
        car->CalcLightBoxes();
        EXPECT_NEAR(l.BoxMin.x, c.min.x, 1e-3) << c.name;
        EXPECT_NEAR(l.BoxMin.y, c.min.y, 1e-3) << c.name;
        EXPECT_NEAR(l.BoxMin.z, c.min.z, 1e-3) << c.name;
        EXPECT_NEAR(l.BoxMax.x, c.max.x, 1e-3) << c.name;
        EXPECT_NEAR(l.BoxMax.y, c.max.y, 1e-3) << c.name;
        EXPECT_NEAR(l.BoxMax.z, c.max.z, 1e-3) << c.name;
    }
}

TEST_F(WorldQuery, ObjectLightingWithTheShadowFader)
{
    auto* o = new BK3DPOLYGONOBJECT("lit", P3DLOAD_ALL, "triangle.p3d", "", 0);
    // With in-shadow tests off, the shadow state and fader can be set by hand; UpdateLighting then
    // reports a change and clears LightingDirty.
    o->SetDoInShadowTests(0);
    o->SetShadowState(1, 1.0f);
    EXPECT_TRUE(o->UpdateLighting(true));
    EXPECT_EQ(o->LightingDirty, 0);
    const LIGHTINGVALUES v = CurrentLightingValues();
    // Fully faded out of the sun: the ambient mix of the up normal, t = 0.5 - 0.5 * (N . U).
    const float t = 0;
    // For the triangle's up normal N . U is 1, so t is 0 and only the ground colour's red byte
    // remains, which Color1 holds in bits 16 to 23.
    const uint32_t r = static_cast<uint32_t>((1 - t) * v.GroundColor[0] + t * v.SkyColor[0]);
    EXPECT_EQ((o->Mesh[0].Poly[0].Color1 >> 16) & 0xFF, r);
    // A fader above 1 fails the range assertion, and once in-shadow tests are on the state can't
    // be set by hand.
    EXPECT_EXIT(o->SetShadowState(1, 1.5f), testing::ExitedWithCode(255), "faderval >= 0.0");
    o->SetDoInShadowTests(1);
    EXPECT_EXIT(o->SetShadowState(0, 0), testing::ExitedWithCode(255), "DoInShadowTests == 0");
}

TEST_F(WorldQuery, ShadowFaderFollowsTheState)
{
    auto* o = new BK3DPOLYGONOBJECT("fader", P3DLOAD_ALL, "triangle.p3d", "", 0);
    o->InShadow = 1;
    // The fader moves toward InShadow by the step time: 0.2 reaches 0.6, a second 0.2 reaches 1,
    // and with InShadow cleared one step of 1 brings it to 0.
    o->MoveShadowFader(0.2f);
    EXPECT_NEAR(o->ShadowFader, 0.6f, 1e-5);
    o->MoveShadowFader(0.2f);
    EXPECT_FLOAT_EQ(o->ShadowFader, 1.0f);
    o->InShadow = 0;
    o->MoveShadowFader(1);
    EXPECT_FLOAT_EQ(o->ShadowFader, 0.0f);
}

}  // namespace

namespace {

// SunAngle 64 turns the setup's light position (2, 0, 0) about the vertical; the baked sun must
// match GetSunDirection in x and z, and unit length along z shows it was normalised as well as
// turned.
TEST_F(WorldQuery, BakedLightingUsesTheSunTurnedByItsAngle)
{
    LIGHTINGSETUP setup = BKRender->Sun;
    setup.SunAngle = 64;  // a quarter turn about the vertical axis
    setup.Light.Position = BK3DVECTOR(2, 0, 0);
    BKRender->ApplyLightingSetup(setup, BKRender->ColorAdjustment, BKRender->ColorMapBlock, BKRender->FogBlock,
                                 BKRender->SunData, BKRender->SunExtra, "ambience/def", 1);
    const BK3DVECTOR sun = CurrentLightingValues().Sun;
    const BK3DVECTOR turned = BKRender->GetSunDirection();
    EXPECT_FLOAT_EQ(sun.x, turned.x);
    EXPECT_FLOAT_EQ(sun.z, turned.z);
    EXPECT_NEAR(std::fabs(sun.z), 1.0f, 1e-5);  // (1, 0, 0) turned a quarter: along the z axis
    EXPECT_NEAR(sun.x, 0.0f, 1e-5);
}

}  // namespace
