/*
 * Groups a pool's clusters into batches by texture and ties the world's tile meshes to pool 0. A
 * mesh takes one cluster per non-empty texture group, three vertices per polygon, and
 * SetMeshClustersKeep refills them when ClustersDirty is set and records the keep mark.
 * HideUnkeptMeshClusters then hides unmarked meshes, and ShowKeptMeshClusters shows marked ones
 * and clears the mark. RenderVertexPool draws whole batches, putting effect-shader textures in
 * passes other than 0.
 */
#include "vertexpool.h"

#include <algorithm>

#include "engine.h"
#include "polyobj.h"
#include "world.h"

namespace {

constexpr int32_t EFFECT_SHADERS[] = {2, 8, 32, 1024, 8192, 0x4000, 0x8000, 0x10000};

// The texture's shader code with its low byte cleared, plus 1 for the effect shaders.
int32_t ShaderSortKey(uint16_t texture)
{
    if (!BKRender || texture == TEX_NOT_IN_LIST)
        return 0;
    const int32_t code = *BKRender->GetTextureShaderType(texture);
    const bool effect =
        std::find(std::begin(EFFECT_SHADERS), std::end(EFFECT_SHADERS), code) != std::end(EFFECT_SHADERS);
    // The low byte is cleared first, so the low byte of the key is nonzero only through the effect
    // flag: code 0x4000 gives 0x4001.
    return (code & ~0xFF) + (effect ? 1 : 0);
}

VERTEXPOOL* MeshPool() { return BKWorld ? BKWorld->VertexPool[0] : nullptr; }

}  // namespace

VERTEXPOOL::~VERTEXPOOL()
{
    for (VERTEXBATCH* b : Batches)
        delete b;
    Batches.clear();
}

int32_t& VERTEXPOOL::FillerOf(const VERTEXBATCH* batch)
{
    const size_t i = static_cast<size_t>(std::find(Batches.begin(), Batches.end(), batch) - Batches.begin());
    // Filler is grown to match Batches. A batch not in Batches gets the index past the last batch
    // and, unless Filler is longer, the shared static outside.
    if (Filler.size() < Batches.size())
        Filler.resize(Batches.size(), 0);
    static int32_t outside = 0;
    return i < Filler.size() ? Filler[i] : outside;
}

VERTEXCLUSTER* AllocateVertexCluster(VERTEXPOOL* pool, uint16_t texture, int32_t vertexnum)
{
    BKASSERT_TEXT(vertexnum > 0, "vertexnum>0");
    // A batch whose buffer exists (it was drawn) takes no more clusters:
    // objects made later get a batch of their own.
    for (VERTEXBATCH* b : pool->Batches)
        if (b->Texture == texture && !b->VertexBuffer && b->NumVertex + vertexnum < POOL_BATCH_LIMIT)
            return new VERTEXCLUSTER(pool, b, vertexnum);
    // No batch of this texture has room. The sum must stay below POOL_BATCH_LIMIT, so a batch at
    // 31000 vertices takes 999 more but not 1000.
    auto* b = new VERTEXBATCH();
    b->Texture = texture;
    pool->Batches.push_back(b);
    // Filler keeps one entry per batch, and a new batch starts at filler vertex 0.
    pool->Filler.push_back(0);
    return new VERTEXCLUSTER(pool, b, vertexnum);
}

void RenderVertexPool(VERTEXPOOL* pool, int pass)
{
    if (!pool)
        return;
    for (VERTEXBATCH* b : pool->Batches) {
        const bool effect = (ShaderSortKey(b->Texture) & 0xFF) != 0;
        // Pass 0 draws the batches without an effect shader, and every other pass draws only the
        // batches with one.
        if ((pass == 0) != effect)
            b->RenderVertexBatch();
    }
}

void AllocateMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj)
{
    MESHDEVICEDATA& d = mesh.Device;
    if (d.Clusters || !MeshPool())
        return;
    // The array is value-initialized, so empty texture groups keep a null cluster, which the
    // functions below skip.
    d.Clusters = new VERTEXCLUSTER*[obj.NumTextures]();
    for (int i = 0; i < obj.NumTextures; ++i)
        if (mesh.TexGroup[i].Count != 0)
            d.Clusters[i] =
                AllocateVertexCluster(MeshPool(), obj.ModelTexture[i].TextureId, 3 * mesh.TexGroup[i].Count);
}

void RefillMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj)
{
    // Expects Clusters to be allocated. Each cluster is rebuilt from its group's polygons, with
    // AlwaysApplyTransforms passed on to BuildMeshVertices.
    for (int i = 0; i < obj.NumTextures; ++i) {
        VERTEXCLUSTER* c = mesh.Device.Clusters[i];
        if (!c)
            continue;
        BATCHVERTEX* out = LockClusterVertices(c);
        if (out)
            BuildMeshVertices(mesh.TexGroup[i].Count, mesh.Vertex, out, mesh.Poly + mesh.TexGroup[i].First,
                              obj.AlwaysApplyTransforms != 0);
        UnlockClusterVertices(c);
    }
}

void ReleaseMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj)
{
    MESHDEVICEDATA& d = mesh.Device;
    if (!d.Clusters)
        return;
    for (int i = 0; i < obj.NumTextures; ++i)
        delete d.Clusters[i];
    delete[] d.Clusters;
    d.Clusters = nullptr;
}

void SetMeshClustersKeep(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj, uint8_t mark)
{
    MESHDEVICEDATA& d = mesh.Device;
    if (!d.Clusters)
        return;
    d.KeepMark = mark != 0;
    if (d.ClustersDirty) {
        RefillMeshClusters(mesh, obj);
        d.ClustersDirty = 0;
    }
    // Show followed by Hide leaves each cluster hidden whatever its state was, since each call
    // does nothing when the cluster is already in its target state.
    if (mark == 0)
        for (int i = 0; i < obj.NumTextures; ++i)
            if (d.Clusters[i]) {
                ShowCluster(d.Clusters[i]);
                HideCluster(d.Clusters[i]);
            }
}

void HideUnkeptMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj)
{
    MESHDEVICEDATA& d = mesh.Device;
    if (!d.Clusters || d.KeepMark)
        return;
    for (int i = 0; i < obj.NumTextures; ++i)
        if (d.Clusters[i])
            HideCluster(d.Clusters[i]);
}

void ShowKeptMeshClusters(BK3DMESH& mesh, const BK3DPOLYGONOBJECT& obj)
{
    MESHDEVICEDATA& d = mesh.Device;
    if (!d.Clusters || !d.KeepMark)
        return;
    for (int i = 0; i < obj.NumTextures; ++i)
        if (d.Clusters[i])
            ShowCluster(d.Clusters[i]);
    // Clearing the mark here means a mesh escapes the next hide pass only if it is marked kept
    // again.
    d.KeepMark = 0;
}
