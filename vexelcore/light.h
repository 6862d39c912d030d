#pragma once
// BK3DLIGHT: the engine's point light; the sun of the lighting set-up is one.

#include <cstdint>

#include "bkstring.h"
#include "vector.h"

constexpr float LIGHT_BOX_LIMIT = 1000000.0f;

struct BK3DLIGHT {
    String Name;
    BK3DVECTOR Position{0, 0, 0};
    BK3DVECTOR BoxMin{-LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT};
    BK3DVECTOR BoxMax{LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT};
    float Range = 10.0f;
    uint32_t Color = 0xFFFFFF;
    float Distance = 0;
    BK3DVECTOR Direction{1, 0, 0};
    uint8_t Coronas = 1;
    uint8_t LensFlares = 1;
    float CoronaFader = 0;
    uint8_t LightUp = 1;
};

void SetupLight(BK3DLIGHT& light, const BK3DVECTOR& position, const BK3DVECTOR& direction, float range,
                uint32_t color, uint8_t coronas, uint8_t lensflares, uint8_t lightup);
void SetLightDirection(BK3DLIGHT& light, const BK3DVECTOR& direction);
// Copies everything but the name, the distance and the corona fader.
void CopyLight(BK3DLIGHT& destination, const BK3DLIGHT& source);
float CalcLightDistance(BK3DLIGHT& light);
