/*
 * Turns a P3D byte stream into a P3DFILEMODEL. It checks the head, then reads the extents and the
 * chunks in fixed order: textures, lights, meshes and user data. A FormatError from the record
 * readers becomes a "damaged" P3DReadFailure; other checks throw failures that carry a message, an
 * assertion flag and an optional value name. The load callback picks which meshes are read, and
 * skipped meshes are jumped over by their chunk size. Each triangle's shading type comes from the
 * running counts of its texture groups.
 */
#include "p3dparse.h"

#include <cstring>

#include "p3dreadrecords.h"

// The message is kept both as what() and in Message.
P3DReadFailure::P3DReadFailure(bool assertion, const String& message, const String& valueName, const String& value)
    : std::runtime_error(message), Assertion(assertion), Message(message), ValueName(valueName), Value(value)
{}

namespace {

[[noreturn]] void Damaged() { throw P3DReadFailure(false, P3DERR_DAMAGED); }

// Shading types by position: per texture in table order, the next FlatCount
// triangles are flat, then gouraud, environment-mapped and shining; triangles
// beyond the runs keep type 0.
class TypeRuns {
public:
    // Kinds with a count of 0 add no run. Groups {flat 2, env 1} then {flat 1} give types 0, 0, 2,
    // 0, and a fifth triangle also gets 0.
    explicit TypeRuns(const std::vector<BK3DTEXGROUP>& groups)
    {
        for (const BK3DTEXGROUP& g : groups) {
            const int16_t counts[4] = {g.FlatCount, g.GouraudCount, g.EnvCount, g.ShiningCount};
            for (uint8_t type = 0; type < 4; ++type)
                if (counts[type] > 0)
                    runs_.push_back({type, counts[type]});
        }
    }
    uint8_t Next()
    {
        if (at_ >= runs_.size())
            return 0;
        const uint8_t type = runs_[at_].type;
        // After count uses, the next run begins.
        if (++used_ == runs_[at_].count)
            ++at_, used_ = 0;
        return type;
    }

private:
    struct Run {
        uint8_t type;
        int count;
    };
    std::vector<Run> runs_;
    size_t at_ = 0;
    int used_ = 0;
};

void ReadMesh(ByteReader& r, P3DFILEMESH& m, size_t textureCount)
{
    const P3DMeshRecord record = P3DReadMesh(r);
    m.Flags = record.Flags;
    m.x = record.X, m.y = record.Y, m.z = record.Z;
    m.Length = record.Extent.Length, m.Height = record.Extent.Height, m.Depth = record.Extent.Depth;
    m.TexGroup.resize(textureCount);
    for (BK3DTEXGROUP& g : m.TexGroup) {
        const P3DTexRunRecord run = P3DReadTexRun(r);
        const int16_t* k = run.KindCount;
        // A negative count in any of the six kinds rejects the mesh.
        for (int i = 0; i < P3D_SHADE_KINDS; ++i)
            if (k[i] < 0)
                throw P3DReadFailure(false, P3DERR_TEXGROUPS, "MeshPtr->Name", m.Name);
        g.First = run.First;
        // Six file kinds fold into four: kinds 0 and 1 are flat and kinds 2 and 3 are gouraud. For
        // example {1, 2, 3, 0, 0, 0} gives flat 3, gouraud 3 and count 6.
        g.FlatCount = static_cast<int16_t>(k[0] + k[1]);
        g.GouraudCount = static_cast<int16_t>(k[2] + k[3]);
        g.EnvCount = k[4];
        g.ShiningCount = k[5];
        // The sum is taken in int, so an oversized total is caught before it is narrowed to
        // int16_t.
        const int count = k[0] + k[1] + k[2] + k[3] + k[4] + k[5];
        if (count > P3D_MAX_COUNT)
            throw P3DReadFailure(false, P3DERR_TEXGROUPS, "MeshPtr->Name", m.Name);
        g.Count = static_cast<int16_t>(count);
    }
    const int16_t nv = r.I16();
    if (nv <= 0)
        throw P3DReadFailure(true, "MeshPtr->NumVertices > 0");
    P3DRequireRecords(r, static_cast<size_t>(nv), P3D_VERTEX_BYTES, "vertex list");
    // Each vertex takes three floats, so nv vertices fill 3 * nv slots.
    m.Vertex.resize(static_cast<size_t>(nv) * 3);
    P3DReadVertices(r, static_cast<size_t>(nv), m.Vertex.data());
    const int16_t np = r.I16();
    if (np <= 0)
        throw P3DReadFailure(true, "MeshPtr->NumPolys > 0");
    P3DRequireRecords(r, static_cast<size_t>(np), P3D_TRIANGLE_BYTES, "triangle list");
    m.Poly.resize(static_cast<size_t>(np));
    TypeRuns types(m.TexGroup);
    // The callback runs per triangle in file order, which is the order the type runs are used up.
    P3DReadTriangles(r, static_cast<size_t>(np), [&](size_t i, const P3DTriangleRecord& record) {
        P3DFILETRIANGLE& t = m.Poly[i];
        const P3DCornerRecord* c = record.Corner;
        t.P1 = c[0].P, t.U1 = c[0].U, t.V1 = c[0].V;
        t.P2 = c[1].P, t.U2 = c[1].U, t.V2 = c[1].V;
        t.P3 = c[2].P, t.U3 = c[2].U, t.V3 = c[2].V;
        t.Type = types.Next();
        // Each corner index must name one of the mesh's nv vertices.
        if (t.P1 < 0 || t.P1 >= nv)
            throw P3DReadFailure(true, "MeshPtr->Poly[i].P1 >= 0 && MeshPtr->Poly[i].P1 < MeshPtr->NumVertices");
        if (t.P2 < 0 || t.P2 >= nv)
            throw P3DReadFailure(true, "MeshPtr->Poly[i].P2 >= 0 && MeshPtr->Poly[i].P2 < MeshPtr->NumVertices");
        if (t.P3 < 0 || t.P3 >= nv)
            throw P3DReadFailure(true, "MeshPtr->Poly[i].P3 >= 0 && MeshPtr->Poly[i].P3 < MeshPtr->NumVertices");
    });
    // Every group must lie inside the triangle list: the drawing and the
    // lighting index the triangles through them.
    for (const BK3DTEXGROUP& g : m.TexGroup)
        if (g.First < 0 || g.First + g.Count > np)
            throw P3DReadFailure(false, P3DERR_TEXGROUPS, "MeshPtr->Name", m.Name);
}

}  // namespace

void ReadP3DHead(ByteReader& r)
{
    try {
        const P3DHead head = P3DReadHead(r);
        // A wrong tag and a wrong version report different errors.
        if (!head.IsP3D)
            throw P3DReadFailure(false, P3DERR_FORMAT);
        if (head.Version != P3D_VERSION)
            throw P3DReadFailure(false, P3DERR_VERSION);
    } catch (const FormatError&) {
        Damaged();
    }
}

P3DFILEMODEL ParseP3D(ByteReader& r, const std::function<bool(const String&)>& load, bool skipLights)
{
    P3DFILEMODEL model;
    ReadP3DHead(r);
    try {
        const P3DExtentRecord extent = P3DReadExtent(r);
        model.Length = extent.Length;
        model.Height = extent.Height;
        model.Depth = extent.Depth;

        // The engine goes by the order of the chunks, not by their tags.
        P3DReadChunkHead(r, P3D_TAG_TEXTURES);
        const uint8_t textures = r.U8();
        // The count is one byte, so 1 to 255 textures; 0 is refused.
        if (textures == 0)
            throw P3DReadFailure(true, "NumTextures > 0");
        for (int i = 0; i < textures; ++i)
            model.Textures.push_back(P3DReadName(r));

        const P3DChunkHead lightsHead = P3DReadChunkHead(r, P3D_TAG_LIGHTS);
        if (skipLights) {
            // Skipped lights are stepped over by the chunk's size alone.
            r.Skip(lightsHead.Size);
        } else {
            const uint16_t lights = r.U16();
            if (lights > P3D_MAX_COUNT)
                Damaged();
            for (int i = 0; i < lights; ++i) {
                P3DFILELIGHT l;
                l.Name = P3DReadName(r);
                const P3DLightRecord record = P3DReadLight(r);
                l.x = record.X, l.y = record.Y, l.z = record.Z;
                l.Range = record.Range;
                l.Color = record.Color;
                l.Coronas = record.Coronas, l.LensFlares = record.LensFlares, l.LightUp = record.LightUp;
                model.Lights.push_back(l);
            }
        }

        P3DReadChunkHead(r, P3D_TAG_MESHES);
        model.FileMeshCount = r.U16();
        if (model.FileMeshCount > P3D_MAX_COUNT)
            Damaged();
        for (int i = 0; i < model.FileMeshCount; ++i) {
            const P3DChunkHead meshHead = P3DReadChunkHead(r, P3D_TAG_MESH);
            const size_t bodyStart = r.Position();
            P3DFILEMESH m;
            m.Name = P3DReadName(r);
            // The name is already read, so the reader goes back to the body start before skipping
            // the whole body.
            if (!load(m.Name)) {
                r.Seek(bodyStart);
                r.Skip(meshHead.Size);
                continue;
            }
            // The texture count, read earlier, fixes how many texture runs each mesh holds.
            ReadMesh(r, m, model.Textures.size());
            model.Meshes.push_back(std::move(m));
        }

        P3DReadChunkHead(r, P3D_TAG_USER);
        const uint32_t n = r.U32();
        // The stated length must fit in the bytes left.
        if (n > r.Remaining())
            Damaged();
        model.UserData = r.Bytes(n);
    } catch (const FormatError&) {
        Damaged();
    }
    return model;
}

P3DFILEMODEL ParseP3D(const uint8_t* data, size_t size, const std::function<bool(const String&)>& load, bool skipLights)
{
    ByteReader r(data, size, "P3D");
    return ParseP3D(r, load, skipLights);
}

std::vector<String> ScanP3DMeshNames(const uint8_t* data, size_t size)
{
    // The scanner reads through a callback that gives each byte, or -1 past the end.
    return ScanP3DMeshNamesAt([&](uint64_t at) { return at < size ? static_cast<int>(data[at]) : -1; });
}
