#pragma once
// The device part of a mesh (BK3DMESH): its own vertex buffers, one per
// texture of its object, made when the mesh is first drawn and rebuilt when
// its owner marks its polygons changed; and the clusters of the world's vertex
// pools. The mesh's polygons become BATCHVERTEX records, three per polygon.

#include <cstdint>

#include "matrix.h"
#include "polygon.h"
#include "rendrv/rendrvinterface.h"

struct BK3DVERTEX;
struct VERTEXCLUSTER;

// The polygons of one texture in a mesh: the first and the count, and the
// count of each polygon type (flat, gouraud, environment-mapped, shining) in
// this order from the first on.
struct TEXGROUP {
    int16_t First = 0;
    int16_t Count = 0;
    int16_t FlatCount = 0;
    int16_t GouraudCount = 0;
    int16_t EnvCount = 0;
    int16_t ShiningCount = 0;
};

struct MESHDEVICEDATA {
    uint8_t ClustersDirty = 1;
    uint8_t RenderDataDirty = 0;
    DriverBuffer** VertexBuffers = nullptr;  // one per texture of the object, null where unused
    VERTEXCLUSTER** Clusters = nullptr;
    uint8_t KeepMark = 0;
};

// What drawing a mesh needs to know of its object.
struct MESHOWNER {
    int TextureCount = 0;
    const uint16_t* TextureIds = nullptr;
    bool AlwaysApplyTransforms = false;
    float ShadowFader = 0;
};

// What drawing needs of the mesh itself.
struct MESHDRAWDATA {
    MESHDEVICEDATA* Device = nullptr;
    const TEXGROUP* TexGroup = nullptr;
    const BK3DVERTEX* Vertex = nullptr;
    const BK3DPOLYGON* Poly = nullptr;
    const BK3DMATRIX* MeshWorld = nullptr;
    const BK3DMATRIX* PreviousMeshWorld = nullptr;
    BK3DMATRIX* RenderMatrix = nullptr;
};

// 3 x n vertices for n polygons: position, normal (the face normal for flat
// polygons), colour (baked: the corner colour; else all bits for shining
// polygons, 0 otherwise), lit word (0 for a corner in shadow) and u, v.
void BuildMeshVertices(int n, const BK3DVERTEX* vertices, BATCHVERTEX* out, const BK3DPOLYGON* polygons, bool baked);
void BuildMeshRenderData(const MESHDRAWDATA& mesh, const MESHOWNER* owner);
void RenderMesh(const MESHDRAWDATA& mesh, const MESHOWNER* owner);
void ReleaseMeshDeviceData(MESHDEVICEDATA& device, int textureCount);
