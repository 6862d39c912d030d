#pragma once
// BK3DPOLYGON: one triangle of a mesh: three vertex indices, the texture
// coordinates, colour and shadow word of each corner, its type and normal.

#include <cstdint>

#include "vector.h"

struct BK3DPOLYGON {
    int16_t P1 = 0, P2 = 0, P3 = 0;
    float U1 = 0, V1 = 0, U2 = 0, V2 = 0, U3 = 0, V3 = 0;
    uint32_t Color1 = 0, Color2 = 0, Color3 = 0;  // 0xAARRGGBB
    uint32_t Shade1 = 0, Shade2 = 0, Shade3 = 0;  // bit 7 of the low byte: in shadow
    uint8_t Type = 0;                             // 0 flat, 1 gouraud, 2 environment-mapped, 3 shining
    BK3DVECTOR Normal{0, 0, 0};
};

void SetPolygonColor(BK3DPOLYGON& polygon, uint32_t color);
