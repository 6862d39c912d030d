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

void SetupLight(BK3DLIGHT& light, const BK3DVECTOR& position, const BK3DVECTOR& direction, float range, uint32_t color,
                uint8_t coronas, uint8_t lensflares, uint8_t lightup);
void SetLightDirection(BK3DLIGHT& light, const BK3DVECTOR& direction);
// Copies everything but the name, the distance and the corona fader.
void CopyLight(BK3DLIGHT& destination, const BK3DLIGHT& source);
float CalcLightDistance(BK3DLIGHT& light);

struct BK3DPOLYGON;
struct BK3DVERTEX;

// The lighting values the vertex lighting reads: the sun's normalised
// position, power and exponent, and the sun, sky and ground colours as float
// triples (red, green, blue, 0 to 255).
struct LIGHTINGVALUES {
    BK3DVECTOR Sun{0, 1, 0};
    float LightPower = 1;
    float LightExponent = 1;
    float SunColor[3] = {255, 255, 255};
    float SkyColor[3] = {0, 0, 0};
    float GroundColor[3] = {0, 0, 0};
};
// The values of the engine's active lighting set-up (defaults without an engine).
LIGHTINGVALUES CurrentLightingValues();
// Splits 0x00RRGGBB into red, green, blue floats.
void ColorToFloats(uint32_t color, float out[3]);

// A hill vertex of the terrain: position, normal, one word, the lit colour and the shadow colour.
struct HILLVERTEX {
    float x, y, z;
    float nx, ny, nz;
    uint32_t Reserved;
    uint32_t LitColor;
    uint32_t ShadowColor;
};

// Corner colours of the polygons from the sun, the ambient colours, the shade
// levels and shadow bits and the shadow fader; matrix (or null) turns the sun
// and up directions into the mesh's space.
void ApplySunLighting(const BK3DVERTEX* vertices, int polyCount, BK3DPOLYGON* polygons, float fader,
                      const float* matrix, const LIGHTINGVALUES& values);
void ApplySunLighting(const BK3DVERTEX* vertices, int polyCount, BK3DPOLYGON* polygons, float fader,
                      const float* matrix);
void ApplyAmbientLighting(int count, HILLVERTEX* vertices, const LIGHTINGVALUES& values);
void ApplyAmbientLighting(int count, HILLVERTEX* vertices);
// Adds the coloured point lights to the corner colours, saturating each byte.
void ApplyPointLights(const BK3DVERTEX* vertices, int polyCount, BK3DPOLYGON* polygons, int lightCount,
                      const BK3DLIGHT* lights, const float* matrix);
void SetLightPosition(BK3DLIGHT& light, const BK3DVECTOR& v);
void SetLightPosition(BK3DLIGHT& light, float x, float y, float z);
inline BK3DVECTOR* GetLightPosition(BK3DLIGHT& light) { return &light.Position; }
