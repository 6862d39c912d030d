// The model tables and their allocation and texture operations.
#include "p3dmanag2.h"
#include "p3dreport.h"

#include <new>

int16_t P3DNumMeshes = 0;
// The length of P3DMesh as set by P3DAllocMeshes; P3DNumMeshes is how many of those meshes are in
// use.
int16_t P3DNumMeshesAllocated = 0;
std::vector<P3DMESH> P3DMesh;
int16_t P3DNumLights = 0;
P3DLIGHT P3DLight[P3D_MAXLIGHTS];
uint8_t P3DNumTextures = 0;
RENDERINFO P3DRenderInfo[256];
P3DMODELSIZE P3DModelSize = {0, 0, 0};
P3DUSERDATA P3DUserData;

namespace {

String LowerCase(String s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

// Swapping with an empty vector releases the old storage, and both counts are zeroed before the
// resize. The allocated count is set only after the resize has run.
void P3DAllocMeshes(int16_t maxmeshes)
{
    P3DASSERT(maxmeshes >= 0);
    std::vector<P3DMESH>().swap(P3DMesh);
    P3DNumMeshes = 0;
    P3DNumMeshesAllocated = 0;
    try {
        P3DMesh.resize(static_cast<size_t>(maxmeshes));
    } catch (const std::bad_alloc&) {
        P3DErrorReport("Out of memory! Mesh allocation failed!\n", "maxmeshes", std::to_string(maxmeshes), __LINE__);
    }
    P3DNumMeshesAllocated = maxmeshes;
}

void P3DAllocVertices(int16_t mesh, int maxverts)
{
    P3DASSERT(P3DNumMeshesAllocated > mesh);
    P3DASSERT(mesh >= 0);
    P3DASSERT(maxverts <= P3DMANAG_MAXVERTICES);
    P3DASSERT(maxverts >= 0);
    P3DMESH& m = P3DMesh[static_cast<size_t>(mesh)];
    std::vector<P3DVERTEX>().swap(m.Vertex);
    m.MaxVertices = 0;
    m.NumVertices = 0;
    try {
        // Cleared, so a vertex nobody writes is (0, 0, 0) rather than old memory.
        m.Vertex.assign(static_cast<size_t>(maxverts), P3DVERTEX{0, 0, 0});
    } catch (const std::bad_alloc&) {
        P3DErrorReport("Out of memory! Mesh allocation failed!\nProbably too high vertex count !", "maxverts",
                       std::to_string(maxverts), __LINE__);
    }
    // The count is int16_t, so it is capped at P3D_MAXCOUNT even when the vector holds more
    // entries.
    m.MaxVertices = static_cast<int16_t>(maxverts > P3D_MAXCOUNT ? P3D_MAXCOUNT : maxverts);
}

// Poly and SortedPoly get the same size, because P3DPlacePoly writes SortedPoly at slots numbered
// up to the polygon count.
void P3DAllocPolys(int16_t mesh, int maxpolys)
{
    P3DASSERT(P3DNumMeshesAllocated > mesh);
    P3DASSERT(mesh >= 0);
    P3DASSERT(maxpolys <= P3DMANAG_MAXPOLYS);
    P3DASSERT(maxpolys >= 0);
    P3DMESH& m = P3DMesh[static_cast<size_t>(mesh)];
    std::vector<P3DTEXPOLYGON>().swap(m.Poly);
    std::vector<P3DPOLYGON>().swap(m.SortedPoly);
    m.MaxPolys = 0;
    m.NumPolys = 0;
    try {
        m.Poly.resize(static_cast<size_t>(maxpolys));
        m.SortedPoly.resize(static_cast<size_t>(maxpolys));
    } catch (const std::bad_alloc&) {
        P3DErrorReport("Out of memory! Mesh allocation failed!\nProbably too high polygon count !", "maxpolys",
                       std::to_string(maxpolys), __LINE__);
    }
    m.MaxPolys = static_cast<int16_t>(maxpolys > P3D_MAXCOUNT ? P3D_MAXCOUNT : maxpolys);
}

// An exact comparison: stored names are lower case (P3DAddTexture), so a mixed-case name finds
// nothing.
bool P3DHasTexture(const String& name)
{
    for (int t = 0; t < P3DNumTextures; ++t)
        if (P3DRenderInfo[t].TextureName == name)
            return true;
    return false;
}

uint8_t P3DGetTextureID(const String& filename)
{
    for (int t = 0; t < P3DNumTextures; ++t)
        if (P3DRenderInfo[t].TextureName == filename)
            return static_cast<uint8_t>(t);
    P3DErrorReport("Error in P3D library!\nTexture ID could not be found in P3DRenderInfo", "filename", filename,
                   __LINE__);
}

uint8_t P3DAddTexture(const String& name)
{
    // The count is a byte: a 256th texture has no number.
    if (P3DNumTextures >= P3D_MAXTEXTURES)
        P3DLimitReport("\nP3D files cannot have more than 255 textures!", __LINE__);
    ++P3DNumTextures;
    // The new id is the old count: with 2 textures, the next one gets id 2.
    uint8_t id = static_cast<uint8_t>(P3DNumTextures - 1);
    P3DRenderInfo[id].TextureName = LowerCase(name);
    // Zeroes the new id's counts in every mesh in use, so counting for it starts at zero.
    for (int m = 0; m < P3DNumMeshes; ++m)
        for (int k = 0; k < P3D_NUMSHADERKINDS; ++k)
            P3DMesh[static_cast<size_t>(m)].TexInfo[id].KindCount[k] = 0;
    return id;
}

// Copies only corners and texture coordinates; a polygon's texture and kind are given by the run
// its slot lies in.
void P3DPlacePoly(int16_t mesh, int16_t from, int16_t to)
{
    P3DMESH& m = P3DMesh[static_cast<size_t>(mesh)];
    const P3DTEXPOLYGON& s = m.Poly[static_cast<size_t>(from)];
    P3DPOLYGON& d = m.SortedPoly[static_cast<size_t>(to)];
    d.P1 = s.P1;
    d.P2 = s.P2;
    d.P3 = s.P3;
    d.U1 = s.U1;
    d.V1 = s.V1;
    d.U2 = s.U2;
    d.V2 = s.V2;
    d.U3 = s.U3;
    d.V3 = s.V3;
}
