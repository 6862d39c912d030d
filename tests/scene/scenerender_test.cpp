/*
 * Drives the scene renderer through the recording driver. A loaded car that is rendered in a frame
 * reaches the driver's buffer calls and counts as visible. One frame flushes the alpha list twice
 * and the corona list once. An object just beyond its maximum render distance draws nothing.
 * Level-of-detail choice follows camera distance, but changes only after its timer is reset.
 */
#include <gtest/gtest.h>

#include "polyobj.h"
#include "recordlog.h"
#include "sceneservices.h"
#include "scenefixture.h"

namespace {

using SceneRender = SceneFixture;

TEST_F(SceneRender, AnObjectsDrawReachesTheDriver)
{
    auto* o = new BK3DPOLYGONOBJECT("car", P3DLOAD_ALL, "samplecar.p3d", "", 0);
    BKWorld->UpdateDynamicObjects();
    BKRender->Camera.SetCameraPositionXYZ(0, 2, -20);
    // Taking the call count and the service counters before OpenScene confines both checks to this
    // one frame.
    const size_t from = CallCount();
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
    // 1.01 times the limit puts the object just past its maximum render distance.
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
    // d points four entries into the camera's distance table; half of d[0] selects level 0 and
    // twice d[3] selects level 3.
    const float* d = BKRender->Camera.GetLodDistances() + 4;
    BK3DMESH& main = o->Mesh[0];
    o->CameraDistance = d[0] * 0.5f;
    o->SelectLodMeshes();
    EXPECT_EQ(main.LodLevel, 0);
    o->CameraDistance = d[3] * 2;
    o->SelectLodMeshes();
    EXPECT_EQ(main.LodLevel, 0);  // at most twice a second
    // Resetting the timer lets the very next selection move to level 3, and CurrentLod then points
    // at that level's mesh.
    o->ResetLodTimer();
    o->SelectLodMeshes();
    EXPECT_EQ(main.LodLevel, 3);
    EXPECT_EQ(main.CurrentLod, main.LodMesh[3]);
}

}  // namespace
