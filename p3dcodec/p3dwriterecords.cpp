#include "p3dwriterecords.h"

#include <bit>

void P3DWriteFileStart(ByteWriter& w, const P3DExtentRecord& extent)
{
    w.Bytes(P3D_TAG_FILE.data(), P3D_TAG_FILE.size());
    w.U8(P3D_FILE_VERSION);
    P3DWriteExtent(w, extent);
}

size_t P3DBeginChunk(ByteWriter& w, std::string_view tag)
{
    w.Bytes(tag.data(), tag.size());
    const size_t at = w.Size();
    w.U32(0);
    return at;
}

void P3DEndChunk(ByteWriter& w, size_t sizeAt)
{
    w.PatchU32(sizeAt, static_cast<uint32_t>(w.Size() - sizeAt - P3D_CHUNK_SIZE_BYTES));
}

void P3DWriteName(ByteWriter& w, const std::string& name) { w.CString(name); }

void P3DWriteExtent(ByteWriter& w, const P3DExtentRecord& e)
{
    w.F32(e.Length);
    w.F32(e.Height);
    w.F32(e.Depth);
}

void P3DWriteLight(ByteWriter& w, const P3DLightRecord& l)
{
    w.F32(l.X);
    w.F32(l.Y);
    w.F32(l.Z);
    w.F32(l.Range);
    w.U32(l.Color);
    w.U8(l.Coronas);
    w.U8(l.LensFlares);
    w.U8(l.LightUp);
}

void P3DWriteMesh(ByteWriter& w, const P3DMeshRecord& m)
{
    w.U32(m.Flags);
    w.F32(m.X);
    w.F32(m.Y);
    w.F32(m.Z);
    P3DWriteExtent(w, m.Extent);
}

void P3DWriteTexRun(ByteWriter& w, const P3DTexRunRecord& t)
{
    w.I16(t.First);
    for (int16_t k : t.KindCount)
        w.I16(k);
}

void P3DWriteVertices(ByteWriter& w, size_t count, const void* xyz)
{
    static_assert(std::endian::native == std::endian::little, "P3D values are stored as they lie in memory");
    w.Bytes(xyz, count * P3D_VERTEX_BYTES);
}

void P3DWriteTriangle(ByteWriter& w, const P3DTriangleRecord& t)
{
    for (const P3DCornerRecord& c : t.Corner) {
        w.I16(c.P);
        w.F32(c.U);
        w.F32(c.V);
    }
}
