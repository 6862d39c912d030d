/*
 * Reads each P3D record field by field in file order through the ByteReader. The list readers
 * first check that the whole list is left in the input and only then copy or decode it.
 */
#include "p3dreadrecords.h"

#include <initializer_list>

bool P3DReadTag(ByteReader& r, std::string_view tag)
{
    const size_t at = r.Position();
    // The tag's bytes are compared where they lay before the skip, at Data() + at.
    r.Skip(tag.size());
    return std::memcmp(r.Data() + at, tag.data(), tag.size()) == 0;
}

P3DHead P3DReadHead(ByteReader& r)
{
    P3DHead head;
    // The length test comes first, so a file shorter than the magic gives IsP3D false instead of a
    // failed read. Version is read only behind a matching magic.
    head.IsP3D = r.Remaining() >= P3D_TAG_FILE.size() && P3DReadTag(r, P3D_TAG_FILE);
    if (head.IsP3D)
        head.Version = r.U8();
    return head;
}

P3DChunkHead P3DReadChunkHead(ByteReader& r, std::string_view tag)
{
    P3DChunkHead head;
    head.TagMatches = P3DReadTag(r, tag);
    // The size is read whether the tag matched or not, so the reader always ends past the whole
    // chunk head.
    head.Size = r.U32();
    return head;
}

std::string P3DReadName(ByteReader& r) { return r.CString(P3D_NAME_LIMIT); }

P3DExtentRecord P3DReadExtent(ByteReader& r)
{
    P3DExtentRecord e;
    for (float* f : {&e.Length, &e.Height, &e.Depth})
        *f = r.F32();
    return e;
}

P3DLightRecord P3DReadLight(ByteReader& r)
{
    P3DLightRecord l;
    for (float* f : {&l.X, &l.Y, &l.Z, &l.Range})
        *f = r.F32();
    l.Color = r.U32();
    for (uint8_t* b : {&l.Coronas, &l.LensFlares, &l.LightUp})
        *b = r.U8();
    return l;
}

P3DMeshRecord P3DReadMesh(ByteReader& r)
{
    P3DMeshRecord m;
    m.Flags = r.U32();
    for (float* f : {&m.X, &m.Y, &m.Z})
        *f = r.F32();
    m.Extent = P3DReadExtent(r);
    return m;
}

P3DTexRunRecord P3DReadTexRun(ByteReader& r)
{
    P3DTexRunRecord t;
    t.First = r.I16();
    for (int16_t& k : t.KindCount)
        k = r.I16();
    return t;
}

void P3DRequireRecords(ByteReader& r, size_t count, size_t recordBytes, const char* what)
{
    // Dividing Remaining by recordBytes, instead of multiplying count, cannot overflow on a huge
    // count. For example, with 100 bytes left and 12-byte vertices, 8 records fit, so a count of 9
    // fails.
    if (r.Remaining() / recordBytes < count)
        r.Fail(std::string(what) + " cut short");
    // Once the test has passed, count * recordBytes is at most Remaining, so the product cannot
    // overflow.
    r.Need(count * recordBytes);
}

void P3DReadVertices(ByteReader& r, size_t count, void* xyz)
{
    static_assert(std::endian::native == std::endian::little, "P3D values are stored as they lie in memory");
    P3DRequireRecords(r, count, P3D_VERTEX_BYTES, "vertex list");
    r.Bytes(xyz, count * P3D_VERTEX_BYTES);
}
