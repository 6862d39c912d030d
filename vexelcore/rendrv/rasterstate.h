/*
 * Lays the block out byte for byte, so the driver, which reads it by address, finds each field at
 * the offset the asserts at the end pin down. The nested LIGHT and STAGE records repeat at fixed
 * strides inside it. The constants above supply member defaults, so a default-constructed block is
 * already a complete state. An edit that moves any field stops the build instead of shifting what
 * the driver reads.
 */
#pragma once
// RASTERSTATE: the render-state block the renderer edits in memory and hands
// whole to the render driver (ApplyRenderStateBlock). The driver keeps the
// block's address and reads it at every draw. 1244 bytes, little-endian; the
// numbers in the blend and stage fields are Direct3D 9 values (D3DBLEND,
// D3DTEXTUREOP, D3DTA), passed on unchanged.

#include <cstddef>
#include <cstdint>

// Blend factors.
constexpr int32_t BLEND_ZERO = 1;
constexpr int32_t BLEND_ONE = 2;
constexpr int32_t BLEND_SRCCOLOR = 3;
constexpr int32_t BLEND_INVSRCCOLOR = 4;
constexpr int32_t BLEND_SRCALPHA = 5;
constexpr int32_t BLEND_INVSRCALPHA = 6;
constexpr int32_t BLEND_DESTALPHA = 7;
constexpr int32_t BLEND_INVDESTALPHA = 8;
constexpr int32_t BLEND_DESTCOLOR = 9;
constexpr int32_t BLEND_INVDESTCOLOR = 10;

// Texture-stage operations.
constexpr int32_t TOP_DISABLE = 1;
constexpr int32_t TOP_SELECTARG1 = 2;
constexpr int32_t TOP_SELECTARG2 = 3;
constexpr int32_t TOP_MODULATE = 4;
constexpr int32_t TOP_MODULATE2X = 5;
constexpr int32_t TOP_MODULATE4X = 6;
constexpr int32_t TOP_ADD = 7;
constexpr int32_t TOP_ADDSIGNED = 8;
constexpr int32_t TOP_SUBTRACT = 10;
constexpr int32_t TOP_BLENDDIFFUSEALPHA = 12;
constexpr int32_t TOP_BLENDTEXTUREALPHA = 13;

// Texture-stage arguments.
constexpr int32_t TA_DIFFUSE = 0;
constexpr int32_t TA_CURRENT = 1;
constexpr int32_t TA_TEXTURE = 2;
constexpr int32_t TA_TFACTOR = 3;
constexpr int32_t TA_SPECULAR = 4;

// Stored again in the block's last field, Size, at offset 1240.
constexpr int32_t RASTERSTATE_SIZE = 1244;
// Eight 96-byte lights fill 768 bytes, from offset 44 to 812.
constexpr int RASTERSTATE_LIGHTS = 8;
// Two 88-byte stages fill 176 bytes, from 812 to 988.
constexpr int RASTERSTATE_STAGES = 2;

// Defaults: depth test and write on, alpha test off with reference 0.5, blending off but with
// source-alpha factors ready, no back-face culling, fog off.
struct RASTERSTATE {
    struct LIGHT {  // 96 bytes; the engine leaves them at their initial values
        int32_t Type = 0;
        float Position[3] = {0, 0, 0};
        float Direction[3] = {0, 0, 0};
        float Diffuse[4] = {1, 1, 1, 1};
        float Specular[4] = {1, 1, 1, 1};
        float Ambient[4] = {1, 1, 1, 1};
        float Attenuation[3] = {0, 0, 0};
        float Falloff = 1.0f;
        int32_t Enabled = 0;
    };
    struct STAGE {  // 88 bytes, texture stages 0 and 1
        int32_t ColorOp = TOP_MODULATE;
        int32_t AlphaOp = TOP_MODULATE;
        int32_t AlphaArg1 = TA_CURRENT;
        int32_t ColorArg1 = 0;
        int32_t ColorArg2 = 0;
        uint8_t Flag = 0;
        // Pads the five 4-byte fields and Flag (21 bytes) out to 88.
        uint8_t Reserved[67] = {};
    };

    uint8_t ZWriteEnable = 1;
    uint8_t ZEnable = 1;
    uint8_t AlphaTestEnable = 0;
    uint8_t Pad3 = 0;
    float AlphaRef = 0.5f;
    uint8_t AlphaBlendEnable = 0;
    uint8_t Reserved9 = 0;
    uint8_t TwoSided = 1;  // 1: no back-face culling
    uint8_t Reserved11 = 0;
    uint8_t FogEnable = 0;
    uint8_t Pad13[3] = {};
    float FogStart = 0;
    float FogEnd = 0;
    uint32_t FogColor = 0;  // 0x00RRGGBB
    uint8_t Reserved28 = 0;
    uint8_t Pad29[3] = {};
    // The destination factor comes first (32, then 36); swapping these members swaps what the
    // driver reads.
    int32_t DestBlend = BLEND_INVSRCALPHA;
    int32_t SrcBlend = BLEND_SRCALPHA;
    int32_t Reserved40 = 1;
    LIGHT Lights[RASTERSTATE_LIGHTS];
    STAGE Stages[RASTERSTATE_STAGES];
    uint8_t Reserved988 = 1;
    // Brings the block from 989 to 992, so the matrices start 4-byte aligned.
    uint8_t Pad989[3] = {};
    // Three 64-byte matrices at 992, 1056 and 1120.
    float World[16] = {};
    float View[16] = {};
    float Projection[16] = {};
    // Three 16-byte colours at 1184, 1200 and 1216; Reserved1232 fills 1232 to 1240.
    float Color1[4] = {1, 1, 1, 1};
    float Color2[4] = {1, 1, 1, 1};
    float Color3[4] = {1, 1, 1, 1};
    uint8_t Reserved1232[8] = {};
    int32_t Size = RASTERSTATE_SIZE;
};

static_assert(sizeof(RASTERSTATE::LIGHT) == 96);
static_assert(offsetof(RASTERSTATE::LIGHT, Diffuse) == 28);
static_assert(offsetof(RASTERSTATE::LIGHT, Specular) == 44);
static_assert(offsetof(RASTERSTATE::LIGHT, Ambient) == 60);
static_assert(offsetof(RASTERSTATE::LIGHT, Falloff) == 88);
static_assert(sizeof(RASTERSTATE::STAGE) == 88);
static_assert(offsetof(RASTERSTATE::STAGE, Flag) == 20);
static_assert(offsetof(RASTERSTATE, AlphaRef) == 4);
static_assert(offsetof(RASTERSTATE, AlphaBlendEnable) == 8);
static_assert(offsetof(RASTERSTATE, TwoSided) == 10);
static_assert(offsetof(RASTERSTATE, FogEnable) == 12);
static_assert(offsetof(RASTERSTATE, FogStart) == 16);
static_assert(offsetof(RASTERSTATE, FogColor) == 24);
static_assert(offsetof(RASTERSTATE, DestBlend) == 32);
static_assert(offsetof(RASTERSTATE, SrcBlend) == 36);
static_assert(offsetof(RASTERSTATE, Lights) == 44);
static_assert(offsetof(RASTERSTATE, Stages) == 812);
static_assert(offsetof(RASTERSTATE, Reserved988) == 988);
static_assert(offsetof(RASTERSTATE, World) == 992);
static_assert(offsetof(RASTERSTATE, View) == 1056);
static_assert(offsetof(RASTERSTATE, Projection) == 1120);
static_assert(offsetof(RASTERSTATE, Color1) == 1184);
static_assert(offsetof(RASTERSTATE, Size) == 1240);
static_assert(sizeof(RASTERSTATE) == RASTERSTATE_SIZE);
