#pragma once
// Polygon objects whose meshes tests build by hand (no file, no engine).

#include <string>
#include <vector>

#include "polyobj.h"

struct HandMesh {
    std::string name;
    uint32_t flags;
};

// Gives the object one texture and the meshes, each a single triangle
// (0,0,0) (1,0,0) (0,0,1), with the loader's matrices and LOD fields.
inline void BuildHandModel(BK3DPOLYGONOBJECT& o, const std::vector<HandMesh>& meshes)
{
    o.NumTextures = 1;
    o.ModelTexture = AllocModelArray<MODELTEXTURE>(1);
    o.NumMeshes = static_cast<int16_t>(meshes.size());
    o.Mesh = AllocModelArray<BK3DMESH>(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        BK3DMESH& m = o.Mesh[i];
        m.Name = meshes[i].name;
        m.Flags = meshes[i].flags;
        m.LodMesh[1] = &m;
        m.CurrentLod = &m;
        m.TexGroup = AllocModelArray<BK3DTEXGROUP>(1);
        m.TexGroup[0].Count = 1;
        m.TexGroup[0].GouraudCount = 1;
        m.NumVertices = 3;
        m.Vertex = AllocModelArray<BK3DVERTEX>(3);
        m.Vertex[1].x = 1;
        m.Vertex[2].z = 1;
        for (int v = 0; v < 3; ++v)
            m.Vertex[v].Shade = 127;
        m.NumPolys = 1;
        m.Poly = AllocModelArray<BK3DPOLYGON>(1);
        m.Poly[0].P1 = 0, m.Poly[0].P2 = 1, m.Poly[0].P3 = 2;
        m.Poly[0].Type = 1;
        m.Poly[0].Shade1 = m.Poly[0].Shade2 = m.Poly[0].Shade3 = 127;
        if (m.Flags & MESHFLAG_MAIN)
            o.MainMeshIndex = static_cast<int16_t>(i);
        if (m.Flags & MESHFLAG_TRACING)
            o.TracingMeshIndex = static_cast<int16_t>(i);
        if (m.Flags & MESHFLAG_COLLISION)
            o.CollisionMeshIndex = static_cast<int16_t>(i);
    }
}
