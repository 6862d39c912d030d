/*
 * Exercises vertex pools built from the test world. Clusters with the same texture share a batch
 * until their vertices would pass the batch limit, and a new texture opens a new batch. Showing or
 * hiding a cluster twice changes nothing the second time. A deleted cluster's record is handed out
 * again by the next allocation. A vertex count of zero ends the process.
 */
#include <gtest/gtest.h>

#include "scenefixture.h"
#include "vertexpool.h"

namespace {

using VertexPools = SceneFixture;

TEST_F(VertexPools, ClustersShareABatchBelowTheLimit)
{
    VERTEXPOOL* pool = BKWorld->GetVertexPool(0);
    VERTEXCLUSTER* a = AllocateVertexCluster(pool, 7, 10000);
    VERTEXCLUSTER* b = AllocateVertexCluster(pool, 7, 21000);
    // 10000 + 21000 = 31000 vertices fit in one batch, so b starts at vertex 10000, but 1000 more
    // would make 32000 and c opens a second batch; d's texture 8 makes the third.
    VERTEXCLUSTER* c = AllocateVertexCluster(pool, 7, 1000);
    VERTEXCLUSTER* d = AllocateVertexCluster(pool, 8, 30);
    EXPECT_EQ(a->Batch, b->Batch);
    EXPECT_EQ(b->FirstVertex, 10000);
    EXPECT_NE(c->Batch, a->Batch);
    EXPECT_EQ(pool->Batches.size(), 3u);
    EXPECT_EQ(d->Batch->Texture, 8);
    // A newly allocated cluster starts out hidden.
    EXPECT_EQ(a->Shown, 0);
}

TEST_F(VertexPools, HidingWritesFillerRunsAndShowingTwiceChangesNothing)
{
    VERTEXPOOL* pool = BKWorld->GetVertexPool(1);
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
    // Once c is deleted, the next allocation returns the same address.
    delete c;
    EXPECT_EQ(AllocateVertexCluster(pool, 1, 3), c);
    // A zero vertex count exits with code 255, and the message names the failed condition.
    EXPECT_EXIT(AllocateVertexCluster(pool, 1, 0), testing::ExitedWithCode(255), "vertexnum>0");
}

}  // namespace
