// The bounded check of 3DS files before lib3ds reads them.
#include "fixture3ds.h"
#include "mcgame.h"
#include "mcload3ds.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

namespace {

// Builds a little-endian value from the last byte down. For example, bytes 34 12 read with bytes =
// 2 give 0x1234.
uint32_t Read(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// The first chunk of that id, walking the chunk tree of the meshes.
size_t FindChunk(const std::vector<uint8_t>& b, uint16_t id, size_t from = 0, size_t end = 0)
{
    // An end of 0 means the search runs to the end of the buffer.
    if (end == 0)
        end = b.size();
    // Each chunk starts with a 2-byte id and a 4-byte length that covers the whole chunk, header
    // included, so next is the following sibling.
    for (size_t at = from; at + 6 <= end;) {
        uint16_t cid = static_cast<uint16_t>(Read(b, at, 2));
        size_t next = at + Read(b, at + 2, 4);
        if (cid == id)
            return at;
        size_t body = at + 6;
        // The body of a 0x4000 chunk starts with a zero-terminated name, which is stepped over
        // before its subchunks.
        if (cid == 0x4000)
            while (b[body++] != 0) {}
        // A 0x4120 body holds a 2-byte count and 8 bytes per entry before its subchunks. With 12
        // faces, 2 + 96 bytes are skipped.
        if (cid == 0x4120)
            body += 2 + 8 * Read(b, body, 2);
        // Only these ids are searched inside; every other chunk is skipped whole through next.
        if (cid == 0x4D4D || cid == 0x3D3D || cid == 0x4000 || cid == 0x4100 || cid == 0x4120) {
            size_t found = FindChunk(b, id, body, next);
            if (found < next)
                return found;
        }
        at = next;
    }
    // A miss returns b.size(), which the caller tells apart from a hit with ASSERT_LT.
    return b.size();
}

TEST(Load3DSTest, SoundFilesLoadAndHostileOnesAreRefused)
{
    ScratchDir dir;
    FixtureScene scene;
    scene.meshes.push_back(BoxMesh("box", {0, 0, 0}, {1, 1, 1}, "paint", true));
    scene.materials.push_back({"paint", "wood.bmp", "", {1, 1, 1}, false});
    scene.lights.push_back({"lamp", {1, 2, 3}, {1, 1, 1}});
    ASSERT_TRUE(Write3DS(dir / "box.3ds", scene));
    std::vector<uint8_t> good = ReadFileBytes(dir / "box.3ds");

    Lib3dsFile* file = Load3DSFile(dir / "box.3ds");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->meshes, nullptr);
    EXPECT_EQ(file->meshes->faces, 12u);
    EXPECT_EQ(file->meshes->faceL[3].smoothing, 2u);
    EXPECT_STREQ(file->meshes->faceL[0].material, "paint");
    EXPECT_STREQ(file->materials->texture1_map.name, "wood.bmp");
    EXPECT_NE(file->lights, nullptr);
    lib3ds_file_free(file);

    const size_t faces = FindChunk(good, 0x4120);
    const size_t group = FindChunk(good, 0x4130);
    ASSERT_LT(faces, good.size());
    ASSERT_LT(group, good.size());
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    // faces+6 is the face count and faces+8 the first face's first corner; 0x00FF = 255 is past
    // the 24 points. group+6+6+2 skips the header, the name "paint" with its terminator and the
    // 2-byte count, then sets the first listed face to 0x1000 = 4096. faces+2 zeroes the chunk
    // length.
    const Case cases[] = {
        {"face corner beyond the points", faces + 8, {0xFF, 0x00}},
        {"face count beyond the chunk", faces + 6, {0xFF, 0x7F}},
        {"material group names face 4096", group + 6 + 6 + 2, {0x00, 0x10}},
        {"zero-length chunk", faces + 2, {0, 0, 0, 0}},
        {"not a 3DS file", 0, {'P', '3'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case patches a fresh copy of the good bytes, so each one breaks exactly one thing.
        std::vector<uint8_t> bad = good, image;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + static_cast<long>(c.at));
        String error;
        EXPECT_FALSE(Checked3DSImage(bad, image, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
