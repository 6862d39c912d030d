#pragma once
// What the world's render pass needs of the track's tile objects, which draw
// through the vertex pools instead of their own Render: the tile object
// (a polygon object of the track world) also derives from POOLTILE and keeps
// here whether it was visible at its last test, whether its vegetation
// clusters are filled, and its vegetation instances.

#include <cstdint>
#include <vector>

#include "matrix.h"
#include "vector.h"

struct BK3DPOLYGON;
struct BK3DVERTEX;
struct VERTEXCLUSTER;

// The plant mesh of a vegetation object.
struct PLANTMESH {
    int16_t NumPolys = 0;
    BK3DVERTEX* Vertex = nullptr;
    BK3DPOLYGON* Poly = nullptr;
};

// One plant of a tile; its cluster lies in the world's vertex pool 1, three
// vertices per plant polygon. States 0 and 1 are shown, others hidden.
struct VEGETATIONINSTANCE {
    uint8_t State = 0;
    void* Vegetation = nullptr;
    PLANTMESH* Mesh = nullptr;
    BK3DMATRIX RotationScale;
    BK3DVECTOR Position{0, 0, 0};
    uint32_t Color = 0;
    VERTEXCLUSTER* Cluster = nullptr;
};

// Rendering colour modes of a vegetation definition.
constexpr uint8_t VEGCOLOR_DARK = 0;
constexpr uint8_t VEGCOLOR_BRIGHT = 1;
constexpr uint8_t VEGCOLOR_GROUNDCOL = 2;

class POOLTILE {
public:
    virtual ~POOLTILE() = default;
    uint8_t PoolVisible = 0;
    uint8_t VegetationBuilt = 0;
    std::vector<VEGETATIONINSTANCE*> VegetationInstance;
};

// The rendering colour mode of a vegetation object (set by the vegetation
// objects; null: the instance's own colour).
extern uint8_t (*GetRenderingColorHook)(void* vegetation);
