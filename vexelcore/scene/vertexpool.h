#pragma once
// VERTEXPOOL: the batches through which the world draws its static tiles
// (pool 0) and their vegetation (pool 1). Every mesh texture group of a tile
// and every vegetation instance reserves a cluster in a batch of its texture;
// the render pass shows and hides clusters and draws each batch in one call.

#include <cstdint>
#include <vector>

#include "batch.h"
#include "vertexcluster.h"

class BK3DPOLYGONOBJECT;
struct BK3DMESH;

constexpr int32_t POOL_BATCH_LIMIT = 32000;

struct VERTEXPOOL {
    VERTEXPOOL() = default;
    ~VERTEXPOOL();
    VERTEXPOOL(const VERTEXPOOL&) = delete;
    VERTEXPOOL& operator=(const VERTEXPOOL&) = delete;

    std::vector<VERTEXBATCH*> Batches;
    // Per batch: the vertex number written into the slots of hidden triangles.
    std::vector<int32_t> Filler;
    int32_t& FillerOf(const VERTEXBATCH* batch);
};

VERTEXCLUSTER* AllocateVertexCluster(VERTEXPOOL* pool, uint16_t texture, int32_t vertexnum);
void RenderVertexPool(VERTEXPOOL* pool, int pass);

// The clusters of a tile mesh in the world's pool 0.
void AllocateMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj);
void RefillMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj);
void ReleaseMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj);
void SetMeshClustersKeep(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj, uint8_t mark);
void HideUnkeptMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj);
void ShowKeptMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj);
