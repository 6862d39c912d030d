// The P3D reader: version 2 files, and version 1 through the old reader.
#include "nativepath.h"
#include "p3dmanag2.h"
#include "p3dreadrecords.h"
#include "p3dreadsteps.h"
#include "p3dreport.h"

namespace {

// A chunk's tag, its size skipped; false when the tag is not there.
bool Tag(ByteReader& r, std::string_view tag) { return P3DReadChunkHead(r, tag).TagMatches; }

int LoadV2(ByteReader& r)
{
    const P3DExtentRecord extent = P3DReadExtent(r);
    P3DModelSize.Length = extent.Length;
    P3DModelSize.Height = extent.Height;
    P3DModelSize.Depth = extent.Depth;

    if (!Tag(r, P3D_TAG_TEXTURES))
        return -1;
    uint8_t numTextures = r.U8();
    P3DNumTextures = numTextures;
    P3DASSERT(P3DNumTextures > 0);
    for (int t = 0; t < numTextures; ++t)
        P3DRenderInfo[t].TextureName = P3DLowerCase(P3DReadName(r));

    if (!Tag(r, P3D_TAG_LIGHTS))
        return -1;
    int16_t numLights = r.I16();
    // The light table has 256 entries.
    if (numLights < 0 || numLights > P3D_MAXLIGHTS)
        return -1;
    P3DNumLights = numLights;
    for (int i = 0; i < numLights; ++i) {
        P3DLight[i].Name = P3DReadName(r);
        P3DReadLightRecord(r, i);
    }

    if (!Tag(r, P3D_TAG_MESHES))
        return -1;
    int16_t numMeshes = r.I16();
    if (numMeshes < 0)
        return -1;
    // Each mesh takes at least 80 bytes of the file; more meshes than that cannot be there.
    if (static_cast<size_t>(numMeshes) > r.Remaining() / 80 + 1)
        r.Fail("mesh count beyond the file");
    P3DAllocMeshes(numMeshes);
    P3DNumMeshes = numMeshes;
    for (int16_t m = 0; m < numMeshes; ++m) {
        if (!Tag(r, P3D_TAG_MESH))
            return -1;
        P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        mesh.Name = P3DReadName(r);
        const P3DMeshRecord record = P3DReadMesh(r);
        mesh.Flags = static_cast<int32_t>(record.Flags);
        mesh.Pos = {record.X, record.Y, record.Z};
        mesh.Length = record.Extent.Length;
        mesh.Height = record.Extent.Height;
        mesh.Depth = record.Extent.Depth;
        for (int t = 0; t < numTextures; ++t) {
            const P3DTexRunRecord run = P3DReadTexRun(r);
            mesh.TexInfo[t].FirstPoly = run.First;
            for (int k = 0; k < P3D_NUMSHADERKINDS; ++k)
                mesh.TexInfo[t].KindCount[k] = run.KindCount[k];
        }
        int16_t TempShort = r.I16();
        P3DASSERT(TempShort > 0);
        // The whole list must be in the file before the room is made for it.
        P3DRequireRecords(r, static_cast<size_t>(TempShort), P3D_VERTEX_BYTES, "vertex list");
        P3DAllocVertices(m, TempShort);
        mesh.NumVertices = TempShort;
        static_assert(sizeof(P3DVERTEX) == P3D_VERTEX_BYTES);
        P3DReadVertices(r, static_cast<size_t>(TempShort), mesh.Vertex.data());
        P3DReadPolys(r, m, "m");
        if (!P3DAssignTextureRuns(m))
            return -1;
    }

    if (!Tag(r, P3D_TAG_USER))
        return -1;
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

    // The file is read as far as its records go: the head first, so a file that
    // is no P3D file of a known version is refused before its body is read.
    String error;
    const std::unique_ptr<ByteSource> source = OpenFileSource(path, P3D_MAX_FILE_BYTES, error);
    if (!source)
        return -1;
    ByteReader r(*source, filename);
    try {
        const P3DHead head = P3DReadHead(r);
        if (!head.IsP3D)
            return -1;
        if (head.Version == 1)
            return P3DLoadV1(r);
        if (head.Version != P3D_FILE_VERSION)
            return -1;
        return LoadV2(r);
    } catch (const FormatError&) {
        // The file ends inside a tag or a value.
        return -1;
    }
}
