/*
 * Writes the P3D records field by field in the order the readers take them. A chunk is framed by
 * P3DBeginChunk, which writes the tag and a zero size, and by P3DEndChunk, which patches that
 * size. So each begin needs a matching end, given the returned offset after the whole body is
 * written.
 */
#include "p3dwriterecords.h"

#include <bit>
#include <initializer_list>

void P3DWriteFileStart(ByteWriter& w, const P3DExtentRecord& extent)
{
    w.Bytes(P3D_TAG_FILE.data(), P3D_TAG_FILE.size());
    w.U8(P3D_FILE_VERSION);
    P3DWriteExtent(w, extent);
}

size_t P3DBeginChunk(ByteWriter& w, std::string_view tag)
{
    w.Bytes(tag.data(), tag.size());
    // at is taken after the tag, so it points at the size field itself.
    const size_t at = w.Size();
    w.U32(0);
    return at;
}

void P3DEndChunk(ByteWriter& w, size_t sizeAt)
{
    // The size counts only the body. For example, with the size field at 10 and the writer at 50,
    // the body is 50 - 10 - 4 = 36 bytes.
    w.PatchU32(sizeAt, static_cast<uint32_t>(w.Size() - sizeAt - P3D_CHUNK_SIZE_BYTES));
}

void P3DWriteName(ByteWriter& w, const std::string& name) { w.CString(name); }

void P3DWriteExtent(ByteWriter& w, const P3DExtentRecord& e)
{
    for (float f : {e.Length, e.Height, e.Depth})
        w.F32(f);
}

void P3DWriteLight(ByteWriter& w, const P3DLightRecord& l)
{
    for (float f : {l.X, l.Y, l.Z, l.Range})
        w.F32(f);
    w.U32(l.Color);
    for (uint8_t b : {l.Coronas, l.LensFlares, l.LightUp})
        w.U8(b);
}

void P3DWriteMesh(ByteWriter& w, const P3DMeshRecord& m)
{
    w.U32(m.Flags);
    for (float f : {m.X, m.Y, m.Z})
        w.F32(f);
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
    // Copies the floats' memory as it lies, so xyz must hold count * 12 bytes.
    w.Bytes(xyz, count * P3D_VERTEX_BYTES);
}

void P3DWriteTriangle(ByteWriter& w, const P3DTriangleRecord& t)
{
    for (const P3DCornerRecord& c : t.Corner) {
        // Each corner is 2 + 4 + 4 = 10 bytes, and three corners make the 30 of
        // P3D_TRIANGLE_BYTES, the layout P3DDecodeTriangle reads back.
        w.I16(c.P);
        w.F32(c.U);
        w.F32(c.V);
    }
}
