// The model tables: allocation and the texture table.
#include "p3dmanag2.h"
#include "p3dtestmodel.h"

#include <gtest/gtest.h>

namespace {

// Returns without acting, so a failure goes on to throw the P3DFailure that P3DFailureOf catches.
void ThrowingHandler(const String&) {}

class P3DTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the reset, so a failure while clearing the tables already throws.
        P3DSetFailureHandler(ThrowingHandler);
        ResetP3DTables();
    }
    void TearDown() override { P3DSetFailureHandler(nullptr); }
};

TEST_F(P3DTablesTest, TexturesAreStoredWithTheirLettersLowerCased)
{
    EXPECT_EQ(P3DAddTexture("Road.TGA"), 0);
    EXPECT_EQ(P3DRenderInfo[0].TextureName, "road.tga");
    // Lookup matches the stored lower-case name exactly, so the name as it was added is not found.
    EXPECT_FALSE(P3DHasTexture("Road.TGA"));
    EXPECT_TRUE(P3DHasTexture("road.tga"));
    // Only A to Z change: the bytes around them and beyond ASCII stay.
    EXPECT_EQ(P3DAddTexture("@AZ[`az{\xC4.TGA"), 1);
    EXPECT_EQ(P3DRenderInfo[1].TextureName, "@az[`az{\xC4.tga");
    EXPECT_EQ(P3DGetTextureID("@az[`az{\xC4.tga"), 1);
    EXPECT_EQ(P3DGetTextureID("road.tga"), 0);
    // An unknown name fails, and the report names the file it looked for.
    EXPECT_NE(P3DFailureOf([] { P3DGetTextureID("wall.tga"); })
                  .find("Error in P3D library!\nTexture ID could not be found in P3DRenderInfo\nfilename: wall.tga\n"),
              String::npos);
}

TEST_F(P3DTablesTest, AddedTextureCountsAreClearedInTheMeshesInUse)
{
    P3DAllocMeshes(2);
    // Only the first of the two allocated meshes counts as in use, so only its count is cleared.
    P3DNumMeshes = 1;
    for (P3DMESH& m : P3DMesh)
        m.TexInfo[0].KindCount[5] = 4;
    P3DAddTexture("a.tga");
    EXPECT_EQ(P3DMesh[0].TexInfo[0].KindCount[5], 0);
    EXPECT_EQ(P3DMesh[1].TexInfo[0].KindCount[5], 4);
}

TEST_F(P3DTablesTest, AllocationReplacesTheRoomAndChecksTheMesh)
{
    P3DAllocMeshes(1);
    P3DAllocVertices(0, 10);
    P3DMesh[0].NumVertices = 10;
    // Reallocating drops the ten vertices: the count goes back to 0 and the room becomes 4.
    P3DAllocVertices(0, 4);
    EXPECT_EQ(P3DMesh[0].NumVertices, 0);
    EXPECT_EQ(P3DMesh[0].MaxVertices, 4);
    // Mesh 1 lies past the single allocated mesh.
    EXPECT_NE(P3DFailureOf([] { P3DAllocVertices(1, 3); }).find("Annahme 'P3DNumMeshesAllocated > mesh' nicht zutreffend!"),
              String::npos);
    P3DAllocMeshes(0);
    EXPECT_EQ(P3DNumMeshes, 0);
    EXPECT_EQ(P3DNumMeshesAllocated, 0);
}

}  // namespace
