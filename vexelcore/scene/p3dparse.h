#pragma once
// The engine's bounded reader of P3D model files (version 2): the header, the
// texture table, the lights, the meshes chosen by the load mode and the user
// data, into plain tables that the polygon object's loader takes over. It never
// reads outside the given bytes: a file that ends early, a name without its
// terminator or longer than 255 characters, counts outside their ranges, corner
// indices outside the mesh and texture groups that do not fit the triangle list
// throw a P3DReadFailure carrying the report the loader gives.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "bk3dmesh.h"
#include "bkstring.h"
#include "bytereader.h"
#include "p3drecords.h"

constexpr int P3D_VERSION = P3D_FILE_VERSION;
constexpr int P3D_MAX_COUNT = 32767;
constexpr int P3D_SHADE_KINDS = P3D_KIND_COUNT;
constexpr uint32_t P3D_FILE_MESHFLAGS = 0xF;

// One texture's triangles of a mesh (bk3dmesh.h).
using BK3DTEXGROUP = TEXGROUP;

struct P3DFILELIGHT {
    String Name;
    float x = 0, y = 0, z = 0;
    float Range = 0;
    uint32_t Color = 0;
    uint8_t Coronas = 0, LensFlares = 0, LightUp = 0;
};

struct P3DFILETRIANGLE {
    int16_t P1 = 0, P2 = 0, P3 = 0;
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0, U3 = 0, V3 = 0;
    uint8_t Type = 0;
};

struct P3DFILEMESH {
    String Name;
    uint32_t Flags = 0;
    float x = 0, y = 0, z = 0;
    float Length = 0, Height = 0, Depth = 0;
    std::vector<BK3DTEXGROUP> TexGroup;
    std::vector<float> Vertex;  // x, y, z per vertex
    std::vector<P3DFILETRIANGLE> Poly;
};

struct P3DFILEMODEL {
    float Length = 0, Height = 0, Depth = 0;
    std::vector<String> Textures;
    std::vector<P3DFILELIGHT> Lights;
    uint16_t FileMeshCount = 0;
    std::vector<P3DFILEMESH> Meshes;  // the loaded meshes, in file order
    std::vector<uint8_t> UserData;
};

// A failed read: the report's message, or with Assertion the asserted text;
// ValueName and Value name the reported value (empty for none).
struct P3DReadFailure : std::runtime_error {
    P3DReadFailure(bool assertion, const String& message, const String& valueName = "", const String& value = "");
    bool Assertion;
    String Message;
    String ValueName;
    String Value;
};

// Reads a P3D file; `load` tells for each mesh name whether the mesh is read
// (the others are skipped by their size); lights are skipped when skipLights.
// The reader goes only as far as the records go: over a source (a file) the
// head is read and checked first, and nothing after the user data is read.
P3DFILEMODEL ParseP3D(ByteReader& r, const std::function<bool(const String&)>& load, bool skipLights);
P3DFILEMODEL ParseP3D(const uint8_t* data, size_t size, const std::function<bool(const String&)>& load,
                      bool skipLights);

// Reads the head of a P3D file: a file that is no P3D file of the engine's
// version throws the P3DReadFailure of its head.
void ReadP3DHead(ByteReader& r);

// The names of all SUBMESH chunks, in file order, found by scanning the bytes
// to the end: byteAt(offset) gives the byte at offset, or -1 beyond the end.
// A chunk's name is read up to its zero byte and the scan goes on where the
// chunk's size says it ends (which may lie before the end of the name).
template <class ByteAt>
std::vector<String> ScanP3DMeshNamesAt(ByteAt&& byteAt)
{
    const std::string_view tag = P3D_TAG_MESH;
    std::vector<String> names;
    size_t match = 0;
    uint64_t pos = 0;
    for (int c; (c = byteAt(pos)) >= 0;) {
        ++pos;
        if (c != static_cast<uint8_t>(tag[match])) {
            match = 0;
            continue;
        }
        if (++match < tag.size())
            continue;
        match = 0;
        uint32_t chunk = 0;
        for (size_t i = 0; i < P3D_CHUNK_SIZE_BYTES; ++i) {
            const int b = byteAt(pos + i);
            if (b < 0)
                return names;  // a chunk cut off by the end of the file ends the scan
            chunk |= static_cast<uint32_t>(b) << (8 * i);
        }
        pos += P3D_CHUNK_SIZE_BYTES;
        const uint64_t bodyStart = pos;
        String name;
        for (int b; name.size() < P3D_NAME_LIMIT && (b = byteAt(pos)) > 0; ++pos)
            name.push_back(static_cast<char>(b));
        names.push_back(name);
        pos = bodyStart + chunk;
    }
    return names;
}
std::vector<String> ScanP3DMeshNames(const uint8_t* data, size_t size);

// The report texts of the reader.
constexpr const char* P3DERR_DAMAGED = "Error while loading a 3D model!\nThe model file is damaged or ends early!";
constexpr const char* P3DERR_FORMAT = "Error while loading a 3D model!\nWrong file format!";
constexpr const char* P3DERR_VERSION = "Error while loading a 3D model!\nWrong P3D version!";
constexpr const char* P3DERR_TEXGROUPS =
    "Error while loading a 3D model!\nThe texture groups of a mesh don't match its triangles!";
