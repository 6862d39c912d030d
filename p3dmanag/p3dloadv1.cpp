// The old P3D reader: version 1 files hold one mesh without chunk tags.
#include "p3dmanag2.h"
#include "p3dreadsteps.h"
#include "p3dreport.h"

// Fills the tables with one mesh named main, flags 7, at the origin, from version 1's fixed layout
// without chunk tags. Vertices and lights are moved by half the model extent: down in x and y, up
// in z.
int P3DLoadV1(ByteReader& r)
{
    P3DAllocMeshes(1);
    P3DNumMeshes = 1;
    P3DMESH& mesh = P3DMesh[0];
    mesh.Flags = 7;
    mesh.Name = "main";
    mesh.Pos = {0, 0, 0};

    r.Skip(12);
    r.Skip(6);
    P3DModelSize.Length = r.F32();
    P3DModelSize.Height = r.F32();
    P3DModelSize.Depth = r.F32();
    mesh.Length = P3DModelSize.Length;
    mesh.Height = P3DModelSize.Height;
    mesh.Depth = P3DModelSize.Depth;
    // The halves need the extent, so they are taken only after it is read. For example, Length 4
    // makes every x 2 smaller, and Depth 6 makes every z 3 larger.
    const float halfLength = P3DModelSize.Length * 0.5f;
    const float halfHeight = P3DModelSize.Height * 0.5f;
    const float halfDepth = P3DModelSize.Depth * 0.5f;

    r.Skip(1);
    uint8_t numTextures = r.U8();
    P3DNumTextures = numTextures;
    P3DASSERT(P3DNumTextures > 0);
    for (int t = 0; t < numTextures; ++t) {
        mesh.TexInfo[t].FirstPoly = r.I16();
        // A texture name is an 18-byte field with .tga appended, then lower-cased like the names
        // of version 2.
        P3DRenderInfo[t].TextureName = P3DLowerCase(r.FixedString(18) + ".tga");
        for (int k = 0; k < P3D_NUMSHADERKINDS; ++k)
            mesh.TexInfo[t].KindCount[k] = r.I16();
    }

    int16_t TempShort = r.I16();
    P3DASSERT(TempShort > 0);
    // The whole vertex list, 12 bytes per vertex, is checked before P3DAllocVertices makes room
    // for it. A huge count in a short file therefore fails as a FormatError first.
    if (r.Remaining() < static_cast<size_t>(TempShort) * 12)
        r.Fail("vertex list cut short");
    P3DAllocVertices(0, TempShort);
    mesh.NumVertices = TempShort;
    for (int i = 0; i < TempShort; ++i) {
        P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
        v.x = r.F32() - halfLength;
        v.y = r.F32() - halfHeight;
        v.z = r.F32() + halfDepth;
    }
    P3DReadPolys(r, 0, "0");
    // The texture runs were read before the polygons, so only now can they be checked against the
    // polygon count.
    if (!P3DAssignTextureRuns(0))
        return -1;

    // Lights come last, after the mesh, and the file gives them no names, so they become light0,
    // light1 and so on.
    int16_t numLights = r.I16();
    // The light table has 256 entries.
    if (numLights < 0 || numLights > P3D_MAXLIGHTS)
        return -1;
    P3DNumLights = numLights;
    for (int i = 0; i < numLights; ++i) {
        P3DReadLightRecord(r, i);
        P3DLight[i].X -= halfLength;
        P3DLight[i].Y -= halfHeight;
        P3DLight[i].Z += halfDepth;
        P3DLight[i].Name = "light" + std::to_string(i);
    }
    return 0;
}
