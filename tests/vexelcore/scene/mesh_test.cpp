/*
 * Exercises how a polygon object classifies and links its meshes, using hand-built one-triangle
 * meshes on a fresh 120 by 120 world for each fixture test. A mesh's name decides its material and
 * role flags. A name ending in a dot and a digit becomes a LOD level, linked to the mesh with the
 * same base name. ChooseLodLevel picks a level from the squared camera distance and the levels
 * that are present. Misuse, such as a bad index, moving the main mesh or a missing parent, ends
 * the process with code 255.
 */
#include <gtest/gtest.h>

#include "handmodel.h"
#include "world.h"

namespace {

class MeshTest : public testing::Test {
protected:
    void SetUp() override { BKWorld = new BK3DWORLD(120, 120); }
    void TearDown() override
    {
        delete BKWorld;
        BKWorld = nullptr;
    }
};

struct ClassCase {
    const char* name;
    uint32_t fileFlags;
    uint32_t expected;  // after loading (visible forced on) and classification
};

TEST_F(MeshTest, ClassificationByName)
{
    // Each case starts with MESHFLAG_VISIBLE set. Destroyed, light, lod, tracing and collision
    // meshes lose it. "det_" with nothing after the underscore is not a detail.
    const uint32_t V = MESHFLAG_VISIBLE, D = MESHFLAG_ISLODDEFAULT;
    const ClassCase cases[] = {
        {"body", 0, V | D},
        {"det_", 0, V | D},
        {"det_a", 0, V | D | MESHFLAG_DETAIL},
        {"GLS_window", 0, V | D | MESHFLAG_DETAIL | MESHFLAG_GLASS},
        {"plas_x", 0, V | D | MESHFLAG_DETAIL | MESHFLAG_PLASTIC},
        {"wood_x", 0, V | D | MESHFLAG_DETAIL | MESHFLAG_WOOD},
        {"metl_x", 0, V | D | MESHFLAG_DETAIL | MESHFLAG_METAL},
        {"expl_x", 0, V | D | MESHFLAG_DETAIL | MESHFLAG_EXPLOSIVE},
        {"num_1", 0, V | D | MESHFLAG_DETAIL | MESHFLAG_NUMBER},
        {"dest_door", 0, D | MESHFLAG_DESTROYED | MESHFLAG_NOCOLLISION},
        {"headl_l", 0, D | MESHFLAG_HEADLIGHT},
        {"brakel_r", 0, D | MESHFLAG_BRAKELIGHT},
        {"lod", 0, D},
        {"body.1", 0, V | D},
        {"body.l2", 0, V | D},
        {"trace", MESHFLAG_TRACING, D | MESHFLAG_TRACING},
        {"main", MESHFLAG_MAIN | MESHFLAG_TRACING, V | D | MESHFLAG_MAIN | MESHFLAG_TRACING},
        {"coll", MESHFLAG_COLLISION, D | MESHFLAG_COLLISION},
    };
    for (const ClassCase& c : cases) {
        BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
        BuildHandModel(o, {{c.name, c.fileFlags | MESHFLAG_VISIBLE}});
        o.ClassifyMeshes();
        EXPECT_EQ(o.Mesh[0].Flags, c.expected) << c.name;
        EXPECT_EQ(o.Mesh[0].Name, c.name);
    }
}

TEST_F(MeshTest, LevelMeshesLinkToTheirParent)
{
    BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
    BuildHandModel(o, {{"Wheel", MESHFLAG_VISIBLE},
                       {"Wheel.0", MESHFLAG_VISIBLE},
                       {"dest_door", MESHFLAG_VISIBLE},
                       {"dest_door.2", MESHFLAG_VISIBLE},
                       {"lod", MESHFLAG_VISIBLE}});
    o.ClassifyMeshes();
    o.LinkLodMeshes();
    // Wheel.0 becomes level 0 of Wheel. Mesh 1 then loses its visible and default flags and keeps
    // only no-collision and its level mark.
    EXPECT_EQ(o.Mesh[0].LodMesh[0], &o.Mesh[1]);
    EXPECT_TRUE(o.Mesh[0].Flags & MESHFLAG_HASLOD0);
    EXPECT_EQ(o.Mesh[1].Flags & ~0u, MESHFLAG_NOCOLLISION | MESHFLAG_ISLOD0);
    EXPECT_EQ(o.Mesh[3].Flags, MESHFLAG_DESTROYED | MESHFLAG_NOCOLLISION | MESHFLAG_ISLOD2);
    // dest_door.2 links as level 2 of dest_door and keeps the destroyed and no-collision flags of
    // the dest_ prefix.
    EXPECT_EQ(o.Mesh[2].LodMesh[2], &o.Mesh[3]);
    // The mesh named lod is recorded as LodMeshIndex, here 4.
    EXPECT_EQ(o.LodMeshIndex, 4);
    // A LOD level mesh refuses further flag changes.
    EXPECT_EXIT(o.SetMeshFlags(1, MESHFLAG_DETAIL), testing::ExitedWithCode(255), "LOD-submesh");
}

TEST_F(MeshTest, MissingParentIsFatal)
{
    BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
    // wheel.3 differs from Wheel only by case, yet no parent is matched.
    BuildHandModel(o, {{"Wheel", MESHFLAG_VISIBLE}, {"wheel.3", MESHFLAG_VISIBLE}});
    o.ClassifyMeshes();
    EXPECT_EXIT(o.LinkLodMeshes(), testing::ExitedWithCode(255), "parent mesh couldn't be found");
}

TEST(LodChoice, BySquaredDistance)
{
    // Level 0 needs a distance below d[0]. Level 2 needs at least d[1], while levels 3 and 4 need
    // strictly more than d[2] and d[3]. When the level a distance calls for is absent, the next
    // lower present level is used, down to the default 1, as the HASLOD3 case at 900 and the
    // HASLOD4 case at 1000 show.
    const float d[4] = {100, 400, 900, 1600};
    const uint32_t all = MESHFLAG_HASLOD0 | MESHFLAG_HASLOD2 | MESHFLAG_HASLOD3 | MESHFLAG_HASLOD4;
    struct Case {
        uint32_t flags;
        float distance;
        int level;
    };
    const Case cases[] = {
        {all, 50, 0},
        {all, 100, 1},
        {MESHFLAG_HASLOD2, 50, 1},
        {all, 400, 2},
        {all, 900, 2},
        {MESHFLAG_HASLOD3, 900, 1},
        {MESHFLAG_HASLOD3, 901, 3},
        {all, 1600, 3},
        {all, 1601, 4},
        {MESHFLAG_HASLOD4, 1000, 1},
        {MESHFLAG_HASLOD4 | MESHFLAG_HASLOD2, 1000, 2},
        {MESHFLAG_HASLOD4, 2000, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLodLevel(c.flags, c.distance, d), c.level) << c.flags << " " << c.distance;
}

TEST_F(MeshTest, MeshOperationsCheckTheirIndexAndKind)
{
    BK3DPOLYGONOBJECT o("o", OBJFLAG_NOWORLDMEMBER);
    BuildHandModel(o, {{"main", MESHFLAG_MAIN | MESHFLAG_VISIBLE}, {"door", MESHFLAG_VISIBLE}});
    EXPECT_EXIT(o.GetMeshFlags(2), testing::ExitedWithCode(255), "num >= 0 && num < NumMeshes");
    // Only a non-main mesh can be moved locally, and moving it marks the object Moved.
    EXPECT_EXIT(o.SetMeshLocalPosition(0, BK3DVECTOR(1, 0, 0)), testing::ExitedWithCode(255), "MESHFLAG_MAIN");
    o.Moved = 0;
    o.SetMeshLocalPosition(1, BK3DVECTOR(1, 2, 3));
    EXPECT_EQ(o.Moved, 1);
    o.LightingDirty = 0;
    // Setting flags marks the lighting dirty even though the door mesh already has this flag.
    o.SetMeshFlags(1, MESHFLAG_VISIBLE);
    EXPECT_EQ(o.LightingDirty, 1);
    // No mesh carries the tracing flag, so asking for the tracing mesh is fatal.
    EXPECT_EXIT(o.GetTracingMesh(), testing::ExitedWithCode(255), "TracingMeshIndex != -1");
}

}  // namespace
