/*
 * Checks how BK3DPOLYGONOBJECT turns requested moves into its placement, on a bare 120 x 120 world
 * with no engine. Moves and rotations collect in PendingMovement and take effect on TimeStep,
 * which updates position, world matrix, bounds and mesh matrices. Objects with
 * OBJFLAG_NOWORLDMEMBER live on the stack; the one without it is made with new and freed through
 * the world that TearDown deletes.
 */
#include <gtest/gtest.h>

#include "handmodel.h"
#include "vecops.h"
#include "world.h"

namespace {

class TransformTest : public testing::Test {
protected:
    void SetUp() override { BKWorld = new BK3DWORLD(120, 120); }
    void TearDown() override
    {
        delete BKWorld;
        BKWorld = nullptr;
    }
};

void ExpectNear(const BK3DVECTOR& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4);
    EXPECT_NEAR(v.y, y, 1e-4);
    EXPECT_NEAR(v.z, z, 1e-4);
}

TEST_F(TransformTest, ZeroMoveLeavesMovedAlone)
{
    BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
    // A move of zero, negative zero included, and a turn by angle 0 must leave Moved at the 0 set
    // here.
    o.Moved = 0;
    o.Move(0, -0.0f, 0);
    EXPECT_EQ(o.Moved, 0);
    o.RotateY(BK3DVECTOR(0, 0, 0), 0);
    EXPECT_EQ(o.Moved, 0);
}

TEST_F(TransformTest, RotateAboutAPivot)
{
    BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
    // A quarter turn (64) about the pivot (5, 99, 0): (6, 0, 0), one unit past the pivot on x,
    // goes to (5, 0, -1); the pivot's y plays no part in a turn about the vertical.
    o.RotateY(BK3DVECTOR(5, 99, 0), 64);
    ExpectNear(VTransform(o.PendingMovement, BK3DVECTOR(6, 0, 0)), 5, 0, -1);
}

TEST_F(TransformTest, PendingMoveAppliesOnTheTimeStep)
{
    BK3DPOLYGONOBJECT& o = *new BK3DPOLYGONOBJECT("o", 0);  // the world deletes it
    BuildHandModel(o, {{"main", MESHFLAG_MAIN | MESHFLAG_VISIBLE}});
    o.Length = o.Height = o.Depth = 2;
    o.BuildBoundingVolume();
    o.SetPosition(BK3DVECTOR(1, 2, 3));
    ExpectNear(o.Position, 0, 0, 0);  // only the next step moves it
    o.TimeStep(0.01f);
    ExpectNear(o.Position, 1, 2, 3);
    EXPECT_FLOAT_EQ(o.WorldMatrix[12], 1);
    EXPECT_FLOAT_EQ(o.WorldMatrix[13], 2);
    EXPECT_FLOAT_EQ(o.WorldMatrix[14], 3);
    EXPECT_EQ(o.Moved, 0);
    // Length, Height and Depth of 2 give half size 1, so the box around (1, 2, 3) runs from (0, 1,
    // 2) to (2, 3, 4).
    ExpectNear(o.BoundsMin, 0, 1, 2);
    ExpectNear(o.BoundsMax, 2, 3, 4);
    EXPECT_FLOAT_EQ(o.Mesh[0].MeshWorld[12], 1);
    EXPECT_FLOAT_EQ(o.Mesh[0].PrevMeshWorld[12], 1);  // world members update twice
    EXPECT_TRUE(IsIdentityMatrix(o.PendingMovement));
}

TEST_F(TransformTest, AlwaysApplyTransformsBakesIntoVertices)
{
    BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
    BuildHandModel(o, {{"main", MESHFLAG_MAIN | MESHFLAG_VISIBLE}});
    // With transforms always applied, the move goes into the vertices, so Transformation stays
    // identity while Position still follows.
    o.AlwaysApplyTransforms = 1;
    o.Move(0, 1, 0);
    o.TimeStep(0.01f);
    for (int v = 0; v < 3; ++v)
        EXPECT_FLOAT_EQ(o.Mesh[0].Vertex[v].y, 1);
    EXPECT_TRUE(IsIdentityMatrix(o.Transformation));
    ExpectNear(o.Position, 0, 1, 0);
}

TEST_F(TransformTest, DisplayMatrixPlacesTheMeshesOnly)
{
    BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
    BuildHandModel(o, {{"main", MESHFLAG_MAIN | MESHFLAG_VISIBLE}});
    o.Length = o.Height = o.Depth = 2;
    o.BuildBoundingVolume();
    o.SetEnableDisplayPosition(1);
    // The display position places the meshes at x 10 and ignores the move, while the world box
    // follows the object: corner (-1, -1, -1) plus the move's z of 5 gives (-1, -1, 6).
    o.SetDisplayPosition(BK3DVECTOR(10, 0, 0));
    o.UpdateDisplayMatrix();
    o.Move(0, 0, 5);
    o.TimeStep(0.01f);
    EXPECT_FLOAT_EQ(o.Mesh[0].MeshWorld[12], 10);
    EXPECT_FLOAT_EQ(o.Mesh[0].MeshWorld[14], 0);
    ExpectNear(o.WorldBox.Point[0], -1, -1, 6);
    // Only 0 and 1 are accepted.
    EXPECT_EXIT(o.SetEnableDisplayPosition(2), testing::ExitedWithCode(255), "use == 0 \\|\\| use == 1");
}

}  // namespace
