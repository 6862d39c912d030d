/*
 * Checks the P3D record writers and readers in pairs: each case writes one or more records into a
 * ByteWriter, compares the result with hand-built little-endian bytes, reads those same bytes back
 * with a ByteReader and requires the reader to stop exactly at their end. A second test feeds
 * truncated or malformed bytes to each reader and expects FormatError. Le32, Join and Bits build
 * the expected byte lists.
 */
#include "p3dreadrecords.h"
#include "p3dwriterecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct RecordCase {
    const char* what;
    std::function<void(ByteWriter&)> write;
    // Both halves of a case share these bytes, so a reader is checked against the layout and not
    // only against its own writer.
    std::vector<uint8_t> bytes;                 // what write must produce
    std::function<void(ByteReader&)> readBack;  // reads the same bytes and checks the values
};

// Least significant byte first: 6 gives {6, 0, 0, 0}.
std::vector<uint8_t> Le32(uint32_t v)
{
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

uint32_t Bits(float f)
{
    uint32_t b;
    // memcpy copies the float's bit pattern into an integer without a type-punning cast.
    std::memcpy(&b, &f, 4);
    return b;
}

}  // namespace

TEST(P3DRecords, WriteTheFileLayoutAndReadItBack)
{
    const RecordCase cases[] = {
        {"file start",
         [](ByteWriter& w) {
             P3DWriteFileStart(w, {1, 2, 3});
         },
         Join({{'P', '3', 'D', 2}, Le32(Bits(1)), Le32(Bits(2)), Le32(Bits(3))}),
         [](ByteReader& r) {
             EXPECT_TRUE(P3DReadTag(r, P3D_TAG_FILE));
             EXPECT_EQ(r.U8(), 2);
             const P3DExtentRecord e = P3DReadExtent(r);
             EXPECT_EQ(e.Length, 1);
             EXPECT_EQ(e.Height, 2);
             EXPECT_EQ(e.Depth, 3);
         }},
        {"chunk with name",
         [](ByteWriter& w) {
             // P3DBeginChunk returns where the size field sits; P3DEndChunk later fills it with
             // the bytes written after it, here "a.tga" and its zero, 6.
             const size_t at = P3DBeginChunk(w, P3D_TAG_TEXTURES);
             P3DWriteName(w, "a.tga");
             P3DEndChunk(w, at);
         },
         Join({{'T', 'E', 'X'}, Le32(6), {'a', '.', 't', 'g', 'a', 0}}),
         [](ByteReader& r) {
             const P3DChunkHead head = P3DReadChunkHead(r, P3D_TAG_TEXTURES);
             EXPECT_TRUE(head.TagMatches);
             EXPECT_EQ(head.Size, 6u);
             EXPECT_EQ(P3DReadName(r), "a.tga");
         }},
        {"light",
         [](ByteWriter& w) {
             // A light is four floats, a 32-bit colour and three flag bytes, 23 bytes in all; the
             // short-data test gives 22.
             P3DWriteLight(w, {1, 2, 3, 4, 0xFFEEDD, 1, 0, 1});
         },
         Join({Le32(Bits(1)), Le32(Bits(2)), Le32(Bits(3)), Le32(Bits(4)), Le32(0xFFEEDD), {1, 0, 1}}),
         [](ByteReader& r) {
             const P3DLightRecord l = P3DReadLight(r);
             EXPECT_EQ(l.X, 1);
             EXPECT_EQ(l.Range, 4);
             EXPECT_EQ(l.Color, 0xFFEEDDu);
             EXPECT_EQ(l.Coronas, 1);
             EXPECT_EQ(l.LensFlares, 0);
             EXPECT_EQ(l.LightUp, 1);
         }},
        {"mesh and texture run",
         [](ByteWriter& w) {
             P3DWriteMesh(w, {7, 1, 2, 3, {4, 5, 6}});
             // A texture run is the first polygon as I16 followed by six I16 kind counts, 14
             // bytes; the -1 count is written as FF FF.
             P3DWriteTexRun(w, {2, {1, 0, 3, 0, 0, -1}});
         },
         Join({Le32(7),
               Le32(Bits(1)),
               Le32(Bits(2)),
               Le32(Bits(3)),
               Le32(Bits(4)),
               Le32(Bits(5)),
               Le32(Bits(6)),
               {2, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0xFF, 0xFF}}),
         [](ByteReader& r) {
             const P3DMeshRecord m = P3DReadMesh(r);
             EXPECT_EQ(m.Flags, 7u);
             EXPECT_EQ(m.Z, 3);
             EXPECT_EQ(m.Extent.Depth, 6);
             const P3DTexRunRecord t = P3DReadTexRun(r);
             EXPECT_EQ(t.First, 2);
             EXPECT_EQ(t.KindCount[2], 3);
             EXPECT_EQ(t.KindCount[5], -1);
         }},
        {"vertices and triangles",
         [](ByteWriter& w) {
             const float xyz[6] = {1, 2, 3, 4, 5, 6};
             P3DWriteVertices(w, 2, xyz);
             // Each corner is an I16 index and two floats, 10 bytes, so one triangle takes 30
             // bytes.
             P3DWriteTriangle(w, {{{0, 0.5f, 1}, {1, 0, 0}, {-1, 1, 0.5f}}});
         },
         Join({Le32(Bits(1)),
               Le32(Bits(2)),
               Le32(Bits(3)),
               Le32(Bits(4)),
               Le32(Bits(5)),
               Le32(Bits(6)),
               {0, 0},
               Le32(Bits(0.5f)),
               Le32(Bits(1)),
               {1, 0},
               Le32(0),
               Le32(0),
               {0xFF, 0xFF},
               Le32(Bits(1)),
               Le32(Bits(0.5f))}),
         [](ByteReader& r) {
             float xyz[6] = {};
             P3DReadVertices(r, 2, xyz);
             EXPECT_EQ(xyz[0], 1);
             EXPECT_EQ(xyz[5], 6);
             int seen = 0;
             P3DReadTriangles(r, 1, [&](size_t i, const P3DTriangleRecord& t) {
                 EXPECT_EQ(i, 0u);
                 EXPECT_EQ(t.Corner[0].U, 0.5f);
                 EXPECT_EQ(t.Corner[1].P, 1);
                 EXPECT_EQ(t.Corner[2].P, -1);
                 EXPECT_EQ(t.Corner[2].V, 0.5f);
                 ++seen;
             });
             EXPECT_EQ(seen, 1);
         }},
    };
    for (const RecordCase& c : cases) {
        ByteWriter w;
        c.write(w);
        EXPECT_EQ(w.Data(), c.bytes) << c.what;
        ByteReader r(c.bytes, "test");
        c.readBack(r);
        // Fails if the read side consumed fewer bytes than the write side produced.
        EXPECT_TRUE(r.AtEnd()) << c.what;
    }
}

TEST(P3DRecords, ShortDataAndBadNamesAreFormatErrors)
{
    // A name running past P3D_NAME_LIMIT without a zero is refused, while exactly P3D_NAME_LIMIT
    // characters followed by a zero is read in full.
    const std::vector<uint8_t> longName(P3D_NAME_LIMIT + 2, 'x');
    std::vector<uint8_t> limitName(P3D_NAME_LIMIT, 'y');
    limitName.push_back(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::function<void(ByteReader&)> read;
    } cases[] = {
        {"tag", {'S', 'U', 'B'}, [](ByteReader& r) { P3DReadTag(r, P3D_TAG_MESH); }},
        {"name without zero", {'a', 'b'}, [](ByteReader& r) { P3DReadName(r); }},
        {"name too long", longName, [](ByteReader& r) { P3DReadName(r); }},
        {"light", std::vector<uint8_t>(22), [](ByteReader& r) { P3DReadLight(r); }},
        {"vertices", std::vector<uint8_t>(23),
         [](ByteReader& r) {
             float xyz[6];
             P3DReadVertices(r, 2, xyz);
         }},
        {"triangles", std::vector<uint8_t>(59),
         [](ByteReader& r) {
             // 59 bytes hold the first of two 30-byte triangles, yet the callback must not run:
             // the whole count is checked before any triangle is handed out.
             P3DReadTriangles(r, 2, [](size_t, const P3DTriangleRecord&) { ADD_FAILURE() << "read a cut triangle"; });
         }},
        {"huge count", std::vector<uint8_t>(30),
         [](ByteReader& r) { P3DReadTriangles(r, SIZE_MAX / 2, [](size_t, const P3DTriangleRecord&) {}); }},
    };
    for (const Case& c : cases) {
        ByteReader r(c.bytes, "test");
        EXPECT_THROW(c.read(r), FormatError) << c.what;
    }
    ByteReader r(limitName, "test");
    EXPECT_EQ(P3DReadName(r).size(), P3D_NAME_LIMIT);
    const std::vector<uint8_t> otherTag = {'S', 'U', 'B', 'M', 'E', 'S', 'X'};
    ByteReader wrong(otherTag, "test");
    EXPECT_FALSE(P3DReadTag(wrong, P3D_TAG_MESH));
}
