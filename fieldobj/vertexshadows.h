#pragma once
// Vertex shadow sets: the in-shadow bits of every vertex of a track's tiles,
// object by object, mesh by mesh, vertex by vertex, kept in a vertex shadow
// file (TRKDATA/TRACKS/shadowdata) so that a track need not test them again.
//
// File (little-endian, 32-bit values): key; bit count; object count; the mesh
// count of each object; the vertex counts of each object's meshes; the bit
// words, least significant bit first.

#include "bkstring.h"
#include "p3dparse.h"  // P3D_MAX_COUNT

#include <cstdint>
#include <vector>

// The largest vertex shadow file: the three header values, a mesh count for
// each object (one tile on each field of the largest track, 45 fields a
// side), a vertex count for each mesh (a tile is a P3D model of at most
// P3D_MAX_COUNT meshes) and the words of at most INT32_MAX bits.
constexpr uint64_t VERTEX_SHADOW_MAX_OBJECTS = 45 * 45;
constexpr uint64_t VERTEX_SHADOW_MAX_FILE_BYTES =
    4 * (3 + VERTEX_SHADOW_MAX_OBJECTS * (1 + uint64_t{P3D_MAX_COUNT}) + (uint64_t{INT32_MAX} + 31) / 32);

class VertexShadowSet {
public:
    VertexShadowSet() = default;
    VertexShadowSet(int32_t numObjects, const String& fileName);

    void SetMaxShadowFlags(int32_t n);
    void SetNumMeshes(int32_t object, int32_t n);
    void SetNumVertices(int32_t object, int32_t mesh, int32_t n);
    void AddShadowFlag(bool flag);
    bool GetNextShadowFlag();
    // False when the file was made for another key; the file is then closed
    // and the set keeps its other fields.
    bool LoadVertexShadows(const String& name, uint32_t key);
    void SaveVertexShadows();

    void SetKey(uint32_t key) { Key = key; }
    uint32_t GetKey() const { return Key; }
    int32_t GetMaxShadowFlags() const { return MaxShadowFlags; }
    int32_t GetNumObjects() const { return NumObjects; }
    const std::vector<uint32_t>& GetFlags() const { return Flags; }

private:
    void Advance();

    String FileName;
    uint32_t Key = 0;
    int32_t NumObjects = 0;
    std::vector<int32_t> NumMeshes;
    std::vector<std::vector<int32_t>> NumVertices;
    std::vector<uint32_t> Flags;
    int32_t NumShadowFlags = 0;
    int32_t CurrentShadowFlag = 0;
    int32_t WordIndex = 0;
    uint32_t BitMask = 1;
    int32_t WordCount = 0;
    int32_t MaxShadowFlags = 0;
};

// The set the tiles take their bits from; null when they test.
extern VertexShadowSet* CurrentShadowSet;
