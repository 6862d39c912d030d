/*
 * Turns a mesh's polygons into per-texture driver vertex buffers and draws them. RenderMesh builds
 * the buffers through BuildMeshRenderData on the first draw or when RenderDataDirty is set.
 * BuildMeshRenderData makes one buffer for each texture group that has polygons and fills it with
 * BuildMeshVertices. ReleaseMeshDeviceData frees the buffers and the cluster records. The buffer
 * array is indexed like the owner's TextureIds, so TextureCount must stay the same between
 * building and releasing.
 */
#include "bk3dmesh.h"

#include "engine.h"
#include "enginechecks.h"
#include "gametimer.h"
#include "handle.h"
#include "vertexcluster.h"

void BuildMeshVertices(int n, const BK3DVERTEX* vertices, BATCHVERTEX* out, const BK3DPOLYGON* polygons, bool baked)
{
    for (int i = 0; i < n; ++i) {
        const BK3DPOLYGON& p = polygons[i];
        const int16_t index[3] = {p.P1, p.P2, p.P3};
        const float u[3] = {p.U1, p.U2, p.U3}, v[3] = {p.V1, p.V2, p.V3};
        const uint32_t color[3] = {p.Color1, p.Color2, p.Color3};
        const uint32_t shade[3] = {p.Shade1, p.Shade2, p.Shade3};
        for (int k = 0; k < 3; ++k) {
            const BK3DVERTEX& src = vertices[index[k]];
            // Corner k of polygon i lands at 3i + k, matching the 3 x Count vertices each buffer
            // holds.
            BATCHVERTEX& d = out[i * 3 + k];
            d.x = src.x, d.y = src.y, d.z = src.z;
            if (p.Type == 0)
                d.nx = p.Normal.x, d.ny = p.Normal.y, d.nz = p.Normal.z;
            else
                d.nx = src.nx, d.ny = src.ny, d.nz = src.nz;
            d.Color = baked ? color[k] : (p.Type == 3 ? 0xFFFFFFFFu : 0u);
            // Bit 0x80 of a corner's shade marks it shadowed, giving a lit word of 0.
            d.Lit = (shade[k] & 0x80) ? 0u : 0xFFFFFFFFu;
            d.u = u[k], d.v = v[k];
        }
    }
}

void BuildMeshRenderData(const MESHDRAWDATA& mesh, const MESHOWNER* owner)
{
    if (!owner)
        return;
    MESHDEVICEDATA& d = *mesh.Device;
    if (!d.VertexBuffers) {
        BKASSERT_TEXT(owner->TextureCount > 0, "pobj->GetTextureCount()>0");
        // The trailing () zero-fills the array, so groups without polygons stay null and every
        // later loop skips them.
        d.VertexBuffers = new DriverBuffer*[static_cast<size_t>(owner->TextureCount)]();
        for (int i = 0; i < owner->TextureCount; ++i)
            if (mesh.TexGroup[i].Count != 0)
                d.VertexBuffers[i] = RenderDriver->CreateBuffer(3 * static_cast<uint32_t>(mesh.TexGroup[i].Count), 0);
    }
    for (int i = 0; i < owner->TextureCount; ++i) {
        if (!d.VertexBuffers[i])
            continue;
        const int count = mesh.TexGroup[i].Count;
        BATCHVERTEX* out = d.VertexBuffers[i]->LockVertices(0, 3 * static_cast<uint32_t>(count));
        // The baked flag is AlwaysApplyTransforms, so such objects keep their corner colours.
        BuildMeshVertices(count, mesh.Vertex, out, mesh.Poly + mesh.TexGroup[i].First, owner->AlwaysApplyTransforms);
        d.VertexBuffers[i]->UnlockVertices();
    }
}

void RenderMesh(const MESHDRAWDATA& mesh, const MESHOWNER* owner)
{
    if (!owner)
        return;
    MESHDEVICEDATA& d = *mesh.Device;
    // A null array means the buffers were never built; the dirty flag is cleared after the rebuild
    // so later frames reuse the buffers.
    if (!d.VertexBuffers || d.RenderDataDirty)
        BuildMeshRenderData(mesh, owner);
    d.RenderDataDirty = 0;
    float factor = 1 - owner->ShadowFader;
    if (!owner->AlwaysApplyTransforms) {
        // Only the translation (elements 12-14) is blended between the previous and current world
        // matrix; the rest comes from the current one. With t 0.25 and x moving from 0 to 8, the
        // drawn x is 2; without a timer t is 1.
        const float t = GameTimer ? GameTimer->GetTimerBlend() : 1.0f;
        *mesh.RenderMatrix = *mesh.MeshWorld;
        for (int i = 12; i < 15; ++i)
            (*mesh.RenderMatrix)[i] = (1 - t) * (*mesh.PreviousMeshWorld)[i] + t * (*mesh.MeshWorld)[i];
    } else {
        // -1 is passed in place of 1 - ShadowFader, and RenderMatrix keeps whatever it already
        // held.
        factor = -1.0f;
    }
    for (int i = 0; i < owner->TextureCount; ++i)
        if (d.VertexBuffers[i])
            BKRender->RenderPolygonBatch(d.VertexBuffers[i], owner->TextureIds[i], *mesh.RenderMatrix, factor, 0, 1);
}

void ReleaseMeshDeviceData(MESHDEVICEDATA& d, int textureCount)
{
    if (d.VertexBuffers) {
        for (int i = 0; i < textureCount; ++i)
            if (d.VertexBuffers[i])
                d.VertexBuffers[i]->Release();
        delete[] d.VertexBuffers;
        // Nulling the pointers makes a second call do nothing.
        d.VertexBuffers = nullptr;
    }
    if (d.Clusters) {
        // The records go back to block memory; their vertices stay reserved in the pool's batches.
        for (int i = 0; i < textureCount; ++i)
            delete d.Clusters[i];
        delete[] d.Clusters;
        d.Clusters = nullptr;
    }
}
