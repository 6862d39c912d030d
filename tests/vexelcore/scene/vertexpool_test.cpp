/*
 * Tests the vertex pools that group clusters of vertices into batches by texture, and tiles drawn
 * through them. AllocateVertexCluster puts a cluster in a batch of its texture while the batch
 * stays under a size limit, or opens a new one. ShowCluster marks a cluster's slots visible and
 * HideCluster clears them and writes filler. Released cluster records are reused first. The tile
 * tests render a static polygon object through the pools and release a mesh's device data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scenefixture.h"
#include "polyobj.h"
#include "pooltile.h"
#include "vertexpool.h"

namespace {

using VertexPools = SceneFixture;

TEST_F(VertexPools, ClustersShareABatchBelowTheLimit)
{
    VERTEXPOOL* pool = BKWorld->GetVertexPool(0);
    // 10000 and 21000 vertices of texture 7 share one batch, the second starting at vertex 10000;
    // 1000 more would pass the limit, so a second batch opens, and texture 8 makes a third.
    VERTEXCLUSTER* a = AllocateVertexCluster(pool, 7, 10000);
    VERTEXCLUSTER* b = AllocateVertexCluster(pool, 7, 21000);
    VERTEXCLUSTER* c = AllocateVertexCluster(pool, 7, 1000);
    VERTEXCLUSTER* d = AllocateVertexCluster(pool, 8, 30);
    EXPECT_EQ(a->Batch, b->Batch);
    EXPECT_EQ(b->FirstVertex, 10000);
    EXPECT_NE(c->Batch, a->Batch);
    EXPECT_EQ(pool->Batches.size(), 3u);
    EXPECT_EQ(d->Batch->Texture, 8);
    EXPECT_EQ(a->Shown, 0);
}

TEST_F(VertexPools, HidingWritesFillerRunsAndShowingTwiceChangesNothing)
{
    VERTEXPOOL* pool = BKWorld->GetVertexPool(1);
    // Showing a 64-vertex cluster twice leaves 64 visible; hiding writes filler in runs of 32, 64
    // / 32 = 2, and a second hide writes none.
    VERTEXCLUSTER* c = AllocateVertexCluster(pool, 3, 64);
    AllocateVertexCluster(pool, 3, 6);
    ShowCluster(c);
    EXPECT_EQ(c->Batch->VisibleNum, 64);
    ShowCluster(c);
    EXPECT_EQ(c->Batch->VisibleNum, 64);
    EXPECT_TRUE(c->Batch->IsSlotUsed(63));
    HideCluster(c);
    EXPECT_EQ(c->Batch->VisibleNum, 0);
    EXPECT_FALSE(c->Batch->IsSlotUsed(0));
    EXPECT_EQ(pool->FillerOf(c->Batch), 2);  // two runs of 32 written
    HideCluster(c);
    EXPECT_EQ(pool->FillerOf(c->Batch), 2);
}

TEST_F(VertexPools, ReleasedRecordsComeBackFirst)
{
    VERTEXPOOL* pool = BKWorld->GetVertexPool(0);
    VERTEXCLUSTER* c = AllocateVertexCluster(pool, 1, 3);
    // The freed record comes back on the next allocation of the same shape; a vertex count of zero
    // fails the assertion.
    delete c;
    EXPECT_EQ(AllocateVertexCluster(pool, 1, 3), c);
    EXPECT_EXIT(AllocateVertexCluster(pool, 1, 0), testing::ExitedWithCode(255), "vertexnum>0");
}

}  // namespace

namespace {

// A tile as the track world makes it: static, vertices in world space, drawn
// through the vertex pools.
class TestTile : public BK3DPOLYGONOBJECT, public POOLTILE {
public:
    explicit TestTile(const char* name) : BK3DPOLYGONOBJECT(name, OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA)
    {
        AlwaysApplyTransforms = 1;
        LoadP3D("samplecar.p3d", P3DLOAD_ALL, "");
    }
};

using PoolTiles = SceneFixture;

TEST_F(PoolTiles, TilesDrawThroughThePools)
{
    auto* tile = new TestTile("tile");
    // Static and always visible, the tile is among the world's pool objects that RenderWorld
    // draws.
    BKWorld->MakeObjectStatic(tile);
    BKRender->Camera.SetCameraPositionXYZ(0, 2, -20);
    const size_t from = CallCount();
    BKRender->OpenScene();
    BKWorld->RenderWorld();
    BKRender->FinishScene();
    ASSERT_EQ(BKWorld->PoolObjects.size(), 1u);
    EXPECT_EQ(tile->PoolVisible, 1);
    BK3DMESH& main = tile->Mesh[0];
    // Clusters holds one entry per texture; after the frame the main mesh's first cluster is shown
    // and no longer marked dirty.
    ASSERT_NE(main.Device.Clusters, nullptr);
    EXPECT_EQ(main.Device.Clusters[0]->Shown, 1);
    EXPECT_EQ(main.Device.ClustersDirty, 0);
    EXPECT_EQ(BKWorld->GetVertexPool(0)->Batches.size(), 3u);  // one batch per texture
    EXPECT_FALSE(Calls("DrawBuffer", from).empty());
    // A hidden mesh's clusters stay out of the index buffer.
    const int door = 6;
    // Checked by name, so a change in samplecar.p3d fails here instead of testing some other mesh.
    ASSERT_EQ(tile->Mesh[door].Name, "dest_door");
    EXPECT_EQ(tile->Mesh[door].Device.Clusters[0]->Shown, 0);
}

// Releasing a mesh's device data gives its cluster records back to block memory.
TEST_F(PoolTiles, ReleasedMeshDataGivesItsClusterRecordsBack)
{
    auto* tile = new TestTile("tile");
    BK3DMESH& main = tile->Mesh[0];
    // The tile isn't made static; its main mesh gets clusters directly, and only non-null entries
    // are kept as records.
    AllocateMeshClusters(main, *tile);
    ASSERT_NE(main.Device.Clusters, nullptr);
    std::vector<VERTEXCLUSTER*> records;
    for (int i = 0; i < tile->NumTextures; ++i)
        if (main.Device.Clusters[i])
            records.push_back(main.Device.Clusters[i]);
    ASSERT_FALSE(records.empty());
    ReleaseMeshDeviceData(main.Device, tile->NumTextures);
    EXPECT_EQ(main.Device.Clusters, nullptr);
    // Each new allocation must reuse one of the released records, one per record released.
    for (size_t i = 0; i < records.size(); ++i) {
        VERTEXCLUSTER* again = AllocateVertexCluster(BKWorld->GetVertexPool(0), 1, 3);
        EXPECT_NE(std::find(records.begin(), records.end(), again), records.end()) << i;
    }
}

}  // namespace
