#pragma once
// Render states and the frame. The renderer keeps one render-state block
// (SharedRenderStateBlock), edits it in memory and hands it whole to the driver.
// Blending, alpha test and texture stages come from pass records (SHADERPASS),
// one to three per shader type, built once by CopyBasicShaderRenderstates and
// copied into the block when a draw selects its shader type (SetRenderStates).
// A frame is bracketed by BeginScene and EndScene (OpenScene and FinishScene
// are the same operations under the names the engine core uses).

#include <cstdint>

#include "renderstateblock.h"
#include "rendrv/rasterstate.h"
#include "rendrv/rendrvinterface.h"

class RenderEngine;

constexpr uint16_t TEX_NOT_IN_LIST = 0xFFFF;
constexpr int NUM_BASIC_SHADER_PASSES = 9;
constexpr int MAX_SHADER_PASSES = 3;
constexpr int PASS_STAGES = 3;
constexpr int32_t PASS_MAX_STAGE_COUNT = 3;

struct PASSSTAGE {
    uint16_t Texture = TEX_NOT_IN_LIST;
    uint8_t Frame = 1;
    int32_t ColorOp = TOP_DISABLE;
    int32_t ColorArg1 = TA_TEXTURE;
    int32_t ColorArg2 = TA_DIFFUSE;
    int32_t AlphaOp = TOP_DISABLE;
    int32_t AlphaArg1 = TA_TEXTURE;
};

struct SHADERPASS {
    int32_t Blending = 0;
    int32_t AlphaTest = 0;
    int32_t SrcBlend = BLEND_ONE;
    int32_t DestBlend = BLEND_ZERO;
    uint16_t StageCount = 1;
    PASSSTAGE Stage[PASS_STAGES];
};

struct REFLECTIONMAPPARAMETERS {
    float FresnelExponent = 0, MinStrength = 0, MaxStrength = 0, StrengthRange = 0;
    float FrontCentreU = 0, BackCentreU = 0, SplitU = 0, MirrorU = 0, CentreV = 0, ScaleU = 0, ScaleV = 0;
    float GlareTextureOffsetU = 0, GlareOffsetU = 0, GlareOffsetV = 0, GlareScaleU = 0, GlareScaleV = 0;
};

void CommitRenderStateBlock();
// Two-sided switch := type is 4096 or 8192 (no commit).
void UpdateTwoSidedSwitch(int32_t shaderType);

// The render-state and frame part of the engine object.
class RendererState {
public:
    void SetRenderStates(int32_t shaderType, uint16_t texture, uint8_t frame, int16_t pass);
    void SetZWriteEnable(uint8_t on);
    void ApplyStageStates(const SHADERPASS& pass);
    void SetEnvironmentReflection(int32_t shaderType, float a, float b, float c);
    // Fills the pass count and one to three pass records (B and C may be null).
    void CopyBasicShaderRenderstates(int32_t shaderType, uint16_t extra1, uint16_t extra2, int16_t& passCount,
                                     SHADERPASS* a, SHADERPASS* b, SHADERPASS* c);
    void SetupBasicShaderRenderstates();
    // Draws a driver buffer's current range with the passes of the texture's
    // shader and the world matrix; the sun factor, the shader code and the
    // alpha flag are the renderer's polygon paths' own.
    void RenderPolygonBatch(DriverBuffer* buffer, uint16_t texture, const float* matrix, float sunFactor,
                            int32_t shaderCode, uint8_t alphaFlag);
    // Presets the scratch vertices, the state records and the fog distance.
    void InitRenderBuffers();

    void BeginScene();
    void EndScene();
    void OpenScene() { BeginScene(); }
    void FinishScene() { EndScene(); }
    void PresentFrame();

    uint16_t AlphaCacheCount = 0;
    uint16_t NumCoronaSprites = 0;
    int32_t FrameTriangles = 0;
    int32_t FrameDrawCalls = 0;

    SHADERPASS BasicShaderPasses[NUM_BASIC_SHADER_PASSES];
    SHADERPASS CurrentPass;
    int16_t CurrentPassIndex = 0;
    int32_t CurrentShaderType = -1;
    float CurrentShaderParams[3] = {0, 0, 0};
    REFLECTIONMAPPARAMETERS ReflectionMapParameters;

private:
    RenderEngine& Engine();
};
