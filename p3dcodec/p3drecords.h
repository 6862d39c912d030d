#pragma once
// The records of a P3D model file (version 2), in file order:
//   "P3D", version byte, model extent
//   "TEX" size, texture count (uint8), names
//   "LIGHTS" size, light count (16 bits), per light: name and light record
//   "MESHES" size, mesh count (16 bits), per mesh:
//     "SUBMESH" size, name, mesh record, one texture run per texture,
//     vertex count (16 bits) and vertices, triangle count (16 bits) and triangles
//   "USER" size, byte count (32 bits) and bytes
// All values are little-endian; names end with a zero byte. The front ends
// (the engine's reader, the P3D library, the sample generator) decide what a
// count or a tag that does not fit means; the codec only reads and writes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint8_t P3D_FILE_VERSION = 2;
constexpr size_t P3D_NAME_LIMIT = 255;   // characters of a name, without its zero byte
constexpr int P3D_KIND_COUNT = 6;        // shading kinds of a texture run
constexpr size_t P3D_VERTEX_BYTES = 12;  // x, y, z
constexpr size_t P3D_TRIANGLE_BYTES = 30;
constexpr size_t P3D_CHUNK_SIZE_BYTES = 4;
// The largest P3D file the format can describe: the 16-byte header, then four
// chunks (tag, 32-bit size, body of at most that size), the texture chunk's names
// bounded by their count (uint8) and length. The readers read a file only as far
// as its records go and never beyond this: what follows the records is no
// concern of theirs, however long it is.
constexpr uint64_t P3D_MAX_FILE_BYTES = 16 + (3 + 4 + 1 + uint64_t{UINT8_MAX} * (P3D_NAME_LIMIT + 1)) +
                                        (6 + 4 + uint64_t{0xFFFFFFFF}) + (6 + 4 + uint64_t{0xFFFFFFFF}) +
                                        (4 + 4 + uint64_t{0xFFFFFFFF});

constexpr std::string_view P3D_TAG_FILE = "P3D";
constexpr std::string_view P3D_TAG_TEXTURES = "TEX";
constexpr std::string_view P3D_TAG_LIGHTS = "LIGHTS";
constexpr std::string_view P3D_TAG_MESHES = "MESHES";
constexpr std::string_view P3D_TAG_MESH = "SUBMESH";
constexpr std::string_view P3D_TAG_USER = "USER";

struct P3DExtentRecord {
    float Length = 0, Height = 0, Depth = 0;
};

struct P3DLightRecord {
    float X = 0, Y = 0, Z = 0;
    float Range = 0;
    uint32_t Color = 0;
    uint8_t Coronas = 0, LensFlares = 0, LightUp = 0;
};

struct P3DMeshRecord {
    uint32_t Flags = 0;
    float X = 0, Y = 0, Z = 0;
    P3DExtentRecord Extent;
};

// The triangles of one texture: the first one and how many of each shading
// kind follow in kind order.
struct P3DTexRunRecord {
    int16_t First = 0;
    int16_t KindCount[P3D_KIND_COUNT] = {};
};

struct P3DCornerRecord {
    int16_t P = 0;  // vertex index
    float U = 0, V = 0;
};

struct P3DTriangleRecord {
    P3DCornerRecord Corner[3];
};
