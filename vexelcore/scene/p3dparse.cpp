#include "p3dparse.h"

#include <cstring>

#include "bytereader.h"

P3DReadFailure::P3DReadFailure(bool assertion, const String& message, const String& valueName, const String& value)
    : std::runtime_error(message), Assertion(assertion), Message(message), ValueName(valueName), Value(value)
{}

namespace {

[[noreturn]] void Damaged() { throw P3DReadFailure(false, P3DERR_DAMAGED); }

String Name(ByteReader& r)
{
    String s;
    for (;;) {
        const uint8_t c = r.U8();
        if (c == 0)
            return s;
        if (s.size() >= static_cast<size_t>(P3D_MAX_NAME))
            Damaged();
        s.push_back(static_cast<char>(c));
    }
}

void ReadMesh(ByteReader& r, P3DFILEMESH& m, size_t textureCount)
{
    m.Flags = r.U32();
    m.x = r.F32(), m.y = r.F32(), m.z = r.F32();
    m.Length = r.F32(), m.Height = r.F32(), m.Depth = r.F32();
    m.TexGroup.resize(textureCount);
    for (BK3DTEXGROUP& g : m.TexGroup) {
        int16_t k[P3D_SHADE_KINDS + 1];
        for (int16_t& v : k)
            v = r.I16();
        for (int i = 1; i <= P3D_SHADE_KINDS; ++i)
            if (k[i] < 0)
                throw P3DReadFailure(false, P3DERR_TEXGROUPS, "MeshPtr->Name", m.Name);
        g.First = k[0];
        g.FlatCount = static_cast<int16_t>(k[1] + k[2]);
        g.GouraudCount = static_cast<int16_t>(k[3] + k[4]);
        g.EnvCount = k[5];
        g.ShiningCount = k[6];
        const int count = k[1] + k[2] + k[3] + k[4] + k[5] + k[6];
        if (count > P3D_MAX_COUNT)
            throw P3DReadFailure(false, P3DERR_TEXGROUPS, "MeshPtr->Name", m.Name);
        g.Count = static_cast<int16_t>(count);
    }
    const int16_t nv = r.I16();
    if (nv <= 0)
        throw P3DReadFailure(true, "MeshPtr->NumVertices > 0");
    if (r.Remaining() < static_cast<size_t>(nv) * 12)
        Damaged();
    m.Vertex.resize(static_cast<size_t>(nv) * 3);
    for (float& v : m.Vertex)
        v = r.F32();
    const int16_t np = r.I16();
    if (np <= 0)
        throw P3DReadFailure(true, "MeshPtr->NumPolys > 0");
    if (r.Remaining() < static_cast<size_t>(np) * P3D_TRIANGLE_SIZE)
        Damaged();
    m.Poly.resize(static_cast<size_t>(np));
    for (P3DFILETRIANGLE& t : m.Poly) {
        t.P1 = r.I16(), t.U1 = r.F32(), t.V1 = r.F32();
        t.P2 = r.I16(), t.U2 = r.F32(), t.V2 = r.F32();
        t.P3 = r.I16(), t.U3 = r.F32(), t.V3 = r.F32();
        if (t.P1 < 0 || t.P1 >= nv)
            throw P3DReadFailure(true, "MeshPtr->Poly[i].P1 >= 0 && MeshPtr->Poly[i].P1 < MeshPtr->NumVertices");
        if (t.P2 < 0 || t.P2 >= nv)
            throw P3DReadFailure(true, "MeshPtr->Poly[i].P2 >= 0 && MeshPtr->Poly[i].P2 < MeshPtr->NumVertices");
        if (t.P3 < 0 || t.P3 >= nv)
            throw P3DReadFailure(true, "MeshPtr->Poly[i].P3 >= 0 && MeshPtr->Poly[i].P3 < MeshPtr->NumVertices");
    }
    // Every group must lie inside the triangle list: the drawing and the
    // lighting index the triangles through them.
    for (const BK3DTEXGROUP& g : m.TexGroup)
        if (g.First < 0 || g.First + g.Count > np)
            throw P3DReadFailure(false, P3DERR_TEXGROUPS, "MeshPtr->Name", m.Name);
    // Types by position: per texture in table order, the next FlatCount
    // triangles are flat, then gouraud, environment-mapped and shining.
    size_t at = 0;
    for (const BK3DTEXGROUP& g : m.TexGroup) {
        const int16_t counts[4] = {g.FlatCount, g.GouraudCount, g.EnvCount, g.ShiningCount};
        for (uint8_t type = 0; type < 4; ++type)
            for (int k = 0; k < counts[type] && at < m.Poly.size(); ++k)
                m.Poly[at++].Type = type;
    }
}

}  // namespace

P3DFILEMODEL ParseP3D(const uint8_t* data, size_t size, const std::function<bool(const String&)>& load, bool skipLights)
{
    P3DFILEMODEL model;
    ByteReader r(data, size, "P3D");
    try {
        if (size < 3 || std::memcmp(data, "P3D", 3) != 0)
            throw P3DReadFailure(false, P3DERR_FORMAT);
        r.Skip(3);
        if (r.U8() != P3D_VERSION)
            throw P3DReadFailure(false, P3DERR_VERSION);
        model.Length = r.F32();
        model.Height = r.F32();
        model.Depth = r.F32();

        r.Skip(3 + 4);
        const uint8_t textures = r.U8();
        if (textures == 0)
            throw P3DReadFailure(true, "NumTextures > 0");
        for (int i = 0; i < textures; ++i)
            model.Textures.push_back(Name(r));

        r.Skip(6);
        const uint32_t lightsSize = r.U32();
        if (skipLights) {
            r.Skip(lightsSize);
        } else {
            const uint16_t lights = r.U16();
            if (lights > P3D_MAX_COUNT)
                Damaged();
            for (int i = 0; i < lights; ++i) {
                P3DFILELIGHT l;
                l.Name = Name(r);
                l.x = r.F32(), l.y = r.F32(), l.z = r.F32();
                l.Range = r.F32();
                l.Color = r.U32();
                l.Coronas = r.U8(), l.LensFlares = r.U8(), l.LightUp = r.U8();
                model.Lights.push_back(l);
            }
        }

        r.Skip(6 + 4);
        model.FileMeshCount = r.U16();
        if (model.FileMeshCount > P3D_MAX_COUNT)
            Damaged();
        for (int i = 0; i < model.FileMeshCount; ++i) {
            r.Skip(7);
            const uint32_t meshSize = r.U32();
            const size_t bodyStart = r.Position();
            P3DFILEMESH m;
            m.Name = Name(r);
            if (!load(m.Name)) {
                r.Seek(bodyStart);
                r.Skip(meshSize);
                continue;
            }
            ReadMesh(r, m, model.Textures.size());
            model.Meshes.push_back(std::move(m));
        }

        r.Skip(4 + 4);
        const uint32_t n = r.U32();
        if (n > r.Remaining())
            Damaged();
        model.UserData = r.Bytes(n);
    } catch (const FormatError&) {
        Damaged();
    }
    return model;
}

std::vector<String> ScanP3DMeshNames(const uint8_t* data, size_t size)
{
    static const char tag[] = "SUBMESH";
    std::vector<String> names;
    size_t match = 0;
    size_t pos = 0;
    while (pos < size) {
        const uint8_t c = data[pos++];
        if (c != static_cast<uint8_t>(tag[match])) {
            match = 0;
            continue;
        }
        if (++match < 7)
            continue;
        match = 0;
        // A chunk cut off by the end of the file ends the scan.
        if (size - pos < 4)
            break;
        const uint32_t chunk = static_cast<uint32_t>(data[pos]) | static_cast<uint32_t>(data[pos + 1]) << 8 |
                               static_cast<uint32_t>(data[pos + 2]) << 16 | static_cast<uint32_t>(data[pos + 3]) << 24;
        pos += 4;
        const size_t bodyStart = pos;
        String name;
        while (pos < size && data[pos] != 0 && name.size() < static_cast<size_t>(P3D_MAX_NAME))
            name.push_back(static_cast<char>(data[pos++]));
        names.push_back(name);
        pos = chunk > size - bodyStart ? size : bodyStart + chunk;
    }
    return names;
}
