// The P3D reader: version 2 files, and version 1 through the old reader.
#include "nativepath.h"
#include "p3dmanag2.h"
#include "p3dreadsteps.h"
#include "p3dreport.h"

#include <cstring>

namespace {

bool Tag(ByteReader& r, const char* tag)
{
    size_t n = std::strlen(tag);
    std::vector<uint8_t> bytes = r.Bytes(n);
    return std::memcmp(bytes.data(), tag, n) == 0;
}

int LoadV2(ByteReader& r)
{
    P3DModelSize.Length = r.F32();
    P3DModelSize.Height = r.F32();
    P3DModelSize.Depth = r.F32();

    if (!Tag(r, "TEX"))
        return -1;
    r.Skip(4);
    uint8_t numTextures = r.U8();
    P3DNumTextures = numTextures;
    P3DASSERT(P3DNumTextures > 0);
    for (int t = 0; t < numTextures; ++t)
        P3DRenderInfo[t].TextureName = P3DLowerCase(r.CString(P3D_MAXNAMELENGTH));

    if (!Tag(r, "LIGHTS"))
        return -1;
    r.Skip(4);
    int16_t numLights = r.I16();
    // The light table has 256 entries.
    if (numLights < 0 || numLights > P3D_MAXLIGHTS)
        return -1;
    P3DNumLights = numLights;
    for (int i = 0; i < numLights; ++i) {
        P3DLight[i].Name = r.CString(P3D_MAXNAMELENGTH);
        P3DReadLightRecord(r, i);
    }

    if (!Tag(r, "MESHES"))
        return -1;
    r.Skip(4);
    int16_t numMeshes = r.I16();
    if (numMeshes < 0)
        return -1;
    // Each mesh takes at least 80 bytes of the file; more meshes than that cannot be there.
    if (static_cast<size_t>(numMeshes) > r.Remaining() / 80 + 1)
        r.Fail("mesh count beyond the file");
    P3DAllocMeshes(numMeshes);
    P3DNumMeshes = numMeshes;
    for (int16_t m = 0; m < numMeshes; ++m) {
        if (!Tag(r, "SUBMESH"))
            return -1;
        r.Skip(4);
        P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        mesh.Name = r.CString(P3D_MAXNAMELENGTH);
        mesh.Flags = r.I32();
        mesh.Pos.x = r.F32();
        mesh.Pos.y = r.F32();
        mesh.Pos.z = r.F32();
        mesh.Length = r.F32();
        mesh.Height = r.F32();
        mesh.Depth = r.F32();
        for (int t = 0; t < numTextures; ++t) {
            mesh.TexInfo[t].FirstPoly = r.I16();
            for (int k = 0; k < P3D_NUMSHADERKINDS; ++k)
                mesh.TexInfo[t].KindCount[k] = r.I16();
        }
        int16_t TempShort = r.I16();
        P3DASSERT(TempShort > 0);
        if (r.Remaining() < static_cast<size_t>(TempShort) * 12)
            r.Fail("vertex list cut short");
        P3DAllocVertices(m, TempShort);
        mesh.NumVertices = TempShort;
        for (int i = 0; i < TempShort; ++i) {
            mesh.Vertex[static_cast<size_t>(i)].x = r.F32();
            mesh.Vertex[static_cast<size_t>(i)].y = r.F32();
            mesh.Vertex[static_cast<size_t>(i)].z = r.F32();
        }
        P3DReadPolys(r, m);
        if (!P3DAssignTextureRuns(m))
            return -1;
    }

    if (!Tag(r, "USER"))
        return -1;
    r.Skip(4);
    uint32_t size = r.U32();
    if (size > 0) {
        P3DUserData.Data = r.Bytes(size);
        P3DUserData.Size = size;
    }
    return 0;
}

}  // namespace

int P3DLoad(const String& filename)
{
    String path = ResolvePath(filename);
    if (!PathExists(path))
        return -1;
    P3DUserData.Data.clear();
    P3DUserData.Size = 0;

    std::vector<uint8_t> bytes;
    String error;
    if (!LoadFileBytes(path, bytes, error))
        return -1;
    ByteReader r(bytes, filename);
    try {
        if (!Tag(r, "P3D"))
            return -1;
        uint8_t version = r.U8();
        if (version == 1)
            return P3DLoadV1(r);
        if (version != 2)
            return -1;
        return LoadV2(r);
    } catch (const FormatError&) {
        // The file ends inside a tag or a value.
        return -1;
    }
}
