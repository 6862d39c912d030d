#pragma once
// VEGETATIONINSTANCE: one planted copy of a vegetation object on a tile. The
// tile keeps up to MAX_VEGETATION_COPIES of them (FIELDINFO::VegetationObj);
// the world draws them from these records through the vertex clusters of its
// pool 1. Records made with `new` come from a pool of blocks of
// VEGETATION_POOL_BLOCK records that are never returned to the heap;
// ReleaseVegetationInstance (or `delete`) puts a record back on the pool's
// free list, where the next `new` takes it first.

#include "matrix.h"
#include "polygon.h"
#include "vector.h"

#include <cstddef>
#include <cstdint>

class VEGETATIONOBJECT;
struct BK3DMESH;
struct VERTEXCLUSTER;

constexpr size_t VEGETATION_POOL_BLOCK = 40000;

// Display states.
constexpr uint8_t VEGSTATE_MODEL = 0;
constexpr uint8_t VEGSTATE_BILLBOARD = 1;
constexpr uint8_t VEGSTATE_HIDDEN = 2;

// Bit of the colour word that marks a copy in shadow.
constexpr uint32_t VEGCOPY_SHADOW_BIT = 0x80;
constexpr uint32_t VEGCOPY_KEPT_BITS = 0x7F;

struct VEGETATIONINSTANCE {
    uint8_t State = VEGSTATE_BILLBOARD;
    VEGETATIONOBJECT* Vegetation = nullptr;
    BK3DMESH* Meshes = nullptr;    // the vegetation object's mesh array
    BK3DPOLYGON Billboard[2];      // plain or mirrored pair of the template
    float ModelDistance = 0;       // squared
    float HideDistance = 0;        // squared
    BK3DVECTOR Position{0, 0, 0};  // tile model space, then moved with the tile
    uint32_t Color = 0;            // 0x00RRGGBB; VEGCOPY_SHADOW_BIT: in shadow
    BK3DMATRIX Scale;              // scale on the diagonal
    BK3DMATRIX Placement;          // scale followed by the turn
    float WindPhase = 0;           // 0 to 9.9
    VERTEXCLUSTER* Cluster = nullptr;
    // What the planting chose besides.
    int16_t Set = 0;                 // index of the vegetation set
    float Scaling = 1;               // the factor on the Scale diagonal
    float Turn = 0;                  // 256ths of a full turn
    bool MirroredBillboard = false;  // billboard triangles 2 and 3
    uint8_t InShadow = 0;            // set with the colour's shadow mark
    uint8_t GroundColoured = 0;      // Color is the ground's under the copy (tiles on a track)

    static void* operator new(size_t bytes);
    static void operator delete(void* p);
};

// Puts a record back on the pool's free list.
void ReleaseVegetationInstance(VEGETATIONINSTANCE* copy);
// Free records in the pool (for tests and statistics).
size_t GetFreeVegetationInstances();
