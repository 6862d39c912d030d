#pragma once
// The render options: the engine's quality and display switches. The record is
// stored as it stands in the engine settings file (28 bytes).

#include <cstdint>

constexpr uint8_t TEX_QUALITY_HIGH = 0;
constexpr uint8_t TEX_QUALITY_MEDIUM = 1;
constexpr uint8_t TEX_QUALITY_LOW = 2;

constexpr uint8_t PARTICLES_ALWAYS = 0;
constexpr uint8_t PARTICLES_PARTIAL = 1;
constexpr uint8_t PARTICLES_NEVER = 2;

constexpr uint8_t ENVMAP_OFF = 0;
constexpr uint8_t ENVMAP_SIMPLE = 1;
constexpr uint8_t ENVMAP_COMPLEX = 2;

constexpr uint8_t SPECULAR_OFF = 0;
constexpr uint8_t SPECULAR_LOW = 1;
constexpr uint8_t SPECULAR_MEDIUM = 2;
constexpr uint8_t SPECULAR_HIGH = 3;
constexpr uint8_t SPECULAR_ULTRA = 4;

constexpr int8_t LOD_LEVEL3MAX = 0;
constexpr int8_t LOD_LEVEL2MAX = 1;
constexpr int8_t LOD_LEVEL1MAX = 2;
constexpr int8_t LOD_LEVEL0MAX = 3;

constexpr int8_t VEGETATION_NONE = 0;
constexpr int8_t VEGETATION_3D_BEST = 4;

constexpr uint8_t SCREEN_NORMAL = 0;
constexpr uint8_t SCREEN_WIDE = 1;
constexpr float ASPECT_NORMAL = 1.0f;
constexpr float ASPECT_WIDE = 1.1875f;

constexpr float GAMMA_MIN = 0.5f;
constexpr float GAMMA_MAX = 2.0f;

constexpr float DEFAULT_VIEW_RANGE = 800.0f;
constexpr float DEFAULT_GAMMA = 1.0f;
constexpr float DEFAULT_VIEW_CENTRE_X = 320.0f;
constexpr float DEFAULT_VIEW_CENTRE_Y = 240.0f;

// In the order of the settings file's options block.
struct RENDEROPTIONS {
    uint8_t TextureQuality = TEX_QUALITY_HIGH;
    float ViewRange = DEFAULT_VIEW_RANGE;
    uint8_t ParticleMode = PARTICLES_ALWAYS;
    uint8_t EnvMapMode = ENVMAP_COMPLEX;
    uint8_t SpecularQuality = SPECULAR_HIGH;
    uint8_t RenderSwitchB = 1;
    int8_t BestLodLevel = LOD_LEVEL0MAX;
    int8_t VegetationMode = 3;
    uint8_t RenderSwitchA = 1;
    uint8_t CoronaOption = 1;
    uint8_t RenderSwitchC = 0;  // stored inverted: 0 reads as 1
    uint8_t TextureStatistics = 0;
    int32_t TextureMemory = 0;
    uint8_t PostEffect = 0;
};
