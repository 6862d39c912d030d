#pragma once
// Vertex shadow sets: the in-shadow bits of every vertex of a track's tiles,
// object by object, mesh by mesh, vertex by vertex, kept in a vertex shadow
// file (TRKDATA/TRACKS/shadowdata) so that a track need not test them again.
//
// File (little-endian, 32-bit values): key; bit count; object count; the mesh
// count of each object; the vertex counts of each object's meshes; the bit
// words, least significant bit first.

#include "bkstring.h"

#include <cstdint>
#include <vector>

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
