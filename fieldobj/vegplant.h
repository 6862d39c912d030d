#pragma once
// Vegetation planting: a tile's vegetation sets into at most
// MAX_VEGETATION_COPIES planted copies, with the engine's random numbers
// (BKrand) in a fixed order of draws so that a seeded planting is the same
// every run.

#include "fieldinfo.h"
#include "vegcopy.h"
#include "vegfile.h"

#include <functional>
#include <vector>

struct PLANTINGTILE {
    float ModelLength = 0, ModelHeight = 0, ModelDepth = 0;
    bool OnTrack = false;  // seeds the generator with FieldX * FieldY
    int FieldX = 0, FieldY = 0;
    // Y of the tile's surface under (x, z) for sets with "auto" Y.
    std::function<float(float x, float z)> SurfaceY;
};

// values(i) gives the vegetation values of set i (the vegetation object of its
// .veg file). The sets' NumCopies are filled in. The copies come back as
// values (not from the pool) with Set, Position, Scaling, Turn, the Scale and
// Placement matrices, the squared distances, MirroredBillboard, State and
// WindPhase filled in; the tile object takes pool records for them.
std::vector<VEGETATIONINSTANCE> PlantVegetation(const PLANTINGTILE& tile, std::vector<VEGETATIONINSTANCETEMP>& sets,
                                                const std::function<const VEGETATIONVALUES&(int)>& values,
                                                int vegetationOption);
