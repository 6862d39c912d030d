#pragma once
// Reading the P3D records (p3drecords.h) through the bounded reader: a file
// that ends inside a record, or a name longer than the limit or without its
// zero byte, is a FormatError.

#include <bit>
#include <cstring>

#include "bytereader.h"
#include "p3drecords.h"

// Reads tag.size() bytes; true when they are the tag.
bool P3DReadTag(ByteReader& r, std::string_view tag);

// The head of a P3D file, the first thing read of it: the magic "P3D" and,
// behind it, the version byte. A file too short for the magic or without it
// is no P3D file; one that ends right behind the magic is a FormatError.
struct P3DHead {
    bool IsP3D = false;
    uint8_t Version = 0;
};
P3DHead P3DReadHead(ByteReader& r);

// A chunk's tag and the size of its body.
struct P3DChunkHead {
    bool TagMatches;
    uint32_t Size;
};
P3DChunkHead P3DReadChunkHead(ByteReader& r, std::string_view tag);
std::string P3DReadName(ByteReader& r);
P3DExtentRecord P3DReadExtent(ByteReader& r);
P3DLightRecord P3DReadLight(ByteReader& r);
P3DMeshRecord P3DReadMesh(ByteReader& r);
P3DTexRunRecord P3DReadTexRun(ByteReader& r);

// Fails unless count records of recordBytes each are left; they are then at
// hand in r.Data().
void P3DRequireRecords(ByteReader& r, size_t count, size_t recordBytes, const char* what);

// count vertices straight into xyz (three floats each, P3D_VERTEX_BYTES per vertex).
void P3DReadVertices(ByteReader& r, size_t count, void* xyz);

// The triangle record at p (P3D_TRIANGLE_BYTES bytes the caller has checked).
inline P3DTriangleRecord P3DDecodeTriangle(const uint8_t* p)
{
    static_assert(std::endian::native == std::endian::little, "P3D values are stored as they lie in memory");
    P3DTriangleRecord t;
    for (P3DCornerRecord& c : t.Corner) {
        std::memcpy(&c.P, p, 2);
        std::memcpy(&c.U, p + 2, 4);
        std::memcpy(&c.V, p + 6, 4);
        p += 10;
    }
    return t;
}

// count triangle records, checked to be there as a whole, each given to
// each(index, record) in file order.
template <class Each>
void P3DReadTriangles(ByteReader& r, size_t count, Each&& each)
{
    P3DRequireRecords(r, count, P3D_TRIANGLE_BYTES, "triangle list");
    const uint8_t* p = r.Data() + r.Position();
    for (size_t i = 0; i < count; ++i, p += P3D_TRIANGLE_BYTES)
        each(i, P3DDecodeTriangle(p));
    r.Skip(count * P3D_TRIANGLE_BYTES);
}
