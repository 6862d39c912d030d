#pragma once
// Lighting set-up, sky box and colour map: one time of day as the engine
// applies it. The colour map and the gamma option give the gamma ramp; its
// inverse pre-compensates colours that must look exact on screen.

#include <cstdint>

#include "bkstring.h"
#include "light.h"
#include "matrix.h"
#include "polygon.h"

class RenderEngine;
struct FOGBLOCK;

constexpr int MAX_COLMAP_POINTS = 16;
constexpr int NUM_SKYBOX_POLYGONS = 12;
constexpr int NUM_SKYBOX_BATCHES = 3;
constexpr float LIGHT_POWER_FACTOR = 1.5f;
constexpr float LIGHT_EXPONENT_FACTOR = 4.0f;

struct COLORMAP {
    uint32_t Reserved = 0;
    float Exponent[3] = {1.0f, 1.0f, 1.0f};
    uint32_t Kept[10] = {};
    int32_t NumColorMapPoints = 2;  // the identity map until a lighting set-up brings its own
    float In[3][MAX_COLMAP_POINTS] = {{0, 1}, {0, 1}, {0, 1}};
    float Out[3][MAX_COLMAP_POINTS] = {{0, 1}, {0, 1}, {0, 1}};
};

struct LIGHTINGSETUP {
    BK3DLIGHT Light;
    float SunAngle = 0;  // 256ths of a turn about the vertical axis
    float LightPower = 0;
    float LightExponent = 0;
    uint32_t AmbientSkyColor = 0, AmbientGroundColor = 0, ColorC = 0, ColorD = 0;
    uint32_t VegetationVertexColor = 0x808080, TileVertexColor = 0x808080;
    float Extra[3] = {0, 0, 0};
};

struct SUNDATA {
    BK3DVECTOR Direction{0, 1, 0};
    uint32_t Color = 0x808080;
    float Values[2] = {100.0f, 100.0f};
};

struct SKYBOXBATCH {
    uint16_t NumVertices = 0;
    uint8_t Flag = 1;
};

// The lighting values of the current time of day, as tiles, vegetation and
// the world read them.
struct LIGHTINGBLOCK {
    const COLORMAP* ColorMap;
    const float* ColorAdjustment;  // five values
    const LIGHTINGSETUP* Sun;
};

// The lighting part of the engine object.
class LightingSetup {
public:
    void ApplyLightingSetup(const LIGHTINGSETUP& setup, const float colorAdjustment[5], const COLORMAP& colorMap,
                            const FOGBLOCK& fog, const SUNDATA& sunData, const float sunExtra[2], const String& skyName,
                            uint8_t useGammaRamp);
    void SetDefaultAmbience();
    void SetupSkyBox(const String& baseName);
    void BuildColorTables();
    void SaveColorTables();
    void ApplyDefaultColorMapRamp();
    uint32_t BlendWithSunColor(float red, float green, float blue, float t) const;
    const COLORMAP& GetDefaultColorMap() const { return DefaultColorMap; }
    const float* GetColorAdjustment() const { return ColorAdjustment; }
    uint32_t GetSunColor() const { return Sun.Light.Color; }
    const SUNDATA& GetSunPosition() const { return SunData; }
    uint32_t GetLightColorWord() const { return Sun.AmbientSkyColor; }
    uint32_t GetGroundColorWord() const { return Sun.AmbientGroundColor; }
    uint32_t GetColorCWord() const { return Sun.ColorC; }
    LIGHTINGBLOCK GetLightingBlock() const { return {&ColorMapBlock, ColorAdjustment, &Sun}; }

    COLORMAP ColorMapBlock;
    COLORMAP DefaultColorMap;
    float ColorAdjustment[5] = {128.0f, 128.0f, 128.0f, 0.3f, 0.8f};
    uint8_t UseGammaRamp = 1;
    LIGHTINGSETUP Sun;
    SUNDATA SunData;
    float SunExtra[2] = {0.7f, 0};
    float SunColor[3] = {0, 0, 0}, SkyColor[3] = {0, 0, 0}, GroundColor[3] = {0, 0, 0}, ColorCTriple[3] = {0, 0, 0};
    BK3DMATRIX SunRotation;
    String SkyBoxName;
    uint16_t SkyTexture = 0xFFFF;
    BK3DPOLYGON SkyBoxPolygons[NUM_SKYBOX_POLYGONS];
    String SkyBoxNameH;
    uint16_t SkyTextureH = 0xFFFF;
    SKYBOXBATCH SkyBoxBatches[NUM_SKYBOX_BATCHES];

private:
    RenderEngine& Engine();
    const RenderEngine& Engine() const;
};
