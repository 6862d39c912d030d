#pragma once
// Small models for the P3D tests, put straight into the library's tables.

#include "p3dmanag2.h"

#include <functional>
#include <initializer_list>

struct TestPoly {
    const char* texture;
    uint8_t kind;
    int16_t p1, p2, p3;
};

// Clears the tables to an empty model.
inline void ResetP3DTables()
{
    P3DAllocMeshes(0);
    P3DNumLights = 0;
    P3DNumTextures = 0;
    P3DModelSize = {0, 0, 0};
    P3DUserData = {};
}

// Adds mesh m (meshes must be allocated) with nv vertices on a line and the polygons.
inline void SetTestMesh(int16_t m, const char* name, int nv, std::initializer_list<TestPoly> polys)
{
    P3DAllocVertices(m, nv);
    P3DAllocPolys(m, static_cast<int>(polys.size()));
    P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
    mesh.Name = name;
    mesh.Flags = 7;
    mesh.Pos = {0, 0, 0};
    mesh.Length = 1;
    mesh.Height = 2;
    mesh.Depth = 3;
    mesh.NumVertices = static_cast<int16_t>(nv);
    for (int i = 0; i < nv; ++i)
        mesh.Vertex[static_cast<size_t>(i)] = {float(i), float(i * 2), float(-i)};
    int i = 0;
    for (const TestPoly& t : polys) {
        P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(i)];
        p.Texture = t.texture;
        p.Kind = t.kind;
        p.P1 = t.p1;
        p.P2 = t.p2;
        p.P3 = t.p3;
        p.U1 = 0.25f * i;
        p.V1 = 0.5f;
        p.U2 = 1;
        p.V2 = 0;
        p.U3 = 0.125f;
        p.V3 = 1.0f - 0.25f * i;
        ++i;
    }
    mesh.NumPolys = static_cast<int16_t>(polys.size());
}

// The one-triangle model: mesh "main", 3 vertices, one polygon with a.tga.
inline void SetOneTriangleModel()
{
    ResetP3DTables();
    P3DAllocMeshes(1);
    P3DNumMeshes = 1;
    SetTestMesh(0, "main", 3, {{"a.tga", Gouraud, 0, 1, 2}});
    P3DModelSize = {1, 2, 3};
}

// The report of an action that fails in the library, "" when it does not; the
// failure handler must return (the library then throws).
inline String P3DFailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const P3DFailure& f) {
        return f.report;
    }
    return "";
}
