#pragma once
// Vegetation planting: a tile's vegetation sets into at most
// MAX_VEGETATION_COPIES planted copies, with the engine's random numbers
// (BKrand) in a fixed order of draws so that a seeded planting is the same
// every run.

#include "fieldinfo.h"
#include "vegfile.h"

#include <functional>
#include <vector>

// One planted copy as the planting computes it.
struct PLANTEDCOPY {
    int Set = 0;                   // index of its vegetation set
    BK3DVECTOR Position{0, 0, 0};  // tile model space
    float Scale = 1;
    float Turn = 0;                  // 256ths of a full turn
    float ModelDistance = 0;         // squared
    float HideDistance = 0;          // squared
    bool MirroredBillboard = false;  // billboard triangles 2 and 3
    uint8_t DisplayState = 1;
    float WindPhase = 0;
};

struct PLANTINGTILE {
    float ModelLength = 0, ModelHeight = 0, ModelDepth = 0;
    bool OnTrack = false;  // seeds the generator with FieldX * FieldY
    int FieldX = 0, FieldY = 0;
    // Y of the tile's surface under (x, z) for sets with "auto" Y.
    std::function<float(float x, float z)> SurfaceY;
};

// values(i) gives the vegetation values of set i (the vegetation object of its
// .veg file). The sets' NumCopies are filled in.
std::vector<PLANTEDCOPY> PlantVegetation(const PLANTINGTILE& tile, std::vector<VEGETATIONINSTANCETEMP>& sets,
                                         const std::function<const VEGETATIONVALUES&(int)>& values,
                                         int vegetationOption);
