#pragma once
// Vegetation files (.veg in TRKDATA/VEGETAT): the values of one kind of plant
// as the vegetation object reads them, one value per line (20 lines), with the
// copy counts reduced by the vegetation option in force.

#include "bkstring.h"

#include <cstdint>

constexpr uint8_t VEGROT_RANDOM = 0;
constexpr uint8_t VEGROT_RANDOM90DEG = 1;
constexpr uint8_t VEGROT_FIXEDANGLE = 2;

constexpr uint8_t VEGCOLOR_DARK = 0;
constexpr uint8_t VEGCOLOR_BRIGHT = 1;
constexpr uint8_t VEGCOLOR_GROUNDCOL = 2;

struct VEGETATIONVALUES {
    String P3DFile;
    int16_t MinCopies = 0;
    int16_t MaxCopies = 0;
    uint8_t RotationType = VEGROT_RANDOM;
    float RotationAngle = 0;
    float MinScaling = 0;
    float MaxScaling = 0;
    float SinkDepth = 0;
    float ModelDistance = 0;
    float HideDistance = 0;
    float WindBend = 0;       // times GlobalWind.WindBlowVegBend
    float WindBendSpeed = 0;  // times GlobalWind.WindBlowVegBendSpeed
    uint8_t RenderingColor = VEGCOLOR_DARK;
    uint8_t ForceToRender = 0;
    uint8_t CastTrackShadows = 0;
    uint8_t AlignToGround = 0;
    String BillboardTexture;
    float BillboardU1 = 0, BillboardV1 = 0, BillboardU2 = 0, BillboardV2 = 0;
    float BillboardScale = 0;
};

// Reads a .veg file (name relative to TRKDATA/VEGETAT); every fault is fatal.
// vegetationOption is the engine's vegetation option (VEGETATION_NONE to
// VEGETATION_3D_BEST).
VEGETATIONVALUES ReadVegetationFile(const String& vegFile, int vegetationOption);
// The copy counts after the vegetation option's reduction.
void ReduceVegetationCopies(VEGETATIONVALUES& v, int vegetationOption);
