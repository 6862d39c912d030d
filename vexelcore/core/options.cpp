// Render options: defaults, range-checked setters, the screen format and the
// activation of the render settings in the shared render-state block.

#include "engine.h"
#include "enginechecks.h"
#include "logfile.h"
#include "renderstateblock.h"

// Resets the render options to their defaults and derives the cached values from them. The setters
// below check their argument by assertion, store it in Options and keep derived state such as
// ViewRangeSquared in step. ActivateRenderSettings writes depth, alpha-test and switch A state
// into the shared render-state block. SetScreenFormat recomputes the 2D scales of the current
// video mode.
void RenderEngine::SetDefaultRenderOptions()
{
    WriteLog("Set default render options...\n");
    Options = RENDEROPTIONS();
    // ViewRangeSquared must follow every change of ViewRange, both here and in SetViewRange.
    ViewRangeSquared = Options.ViewRange * Options.ViewRange;
    Gamma = DEFAULT_GAMMA;
    ViewCentre[0] = DEFAULT_VIEW_CENTRE_X;
    ViewCentre[1] = DEFAULT_VIEW_CENTRE_Y;
}

void RenderEngine::ActivateRenderSettings()
{
    WriteLog("Activate current render settings...\n");
    SharedRenderStateBlock.ZWriteEnable = 1;
    SharedRenderStateBlock.ZEnable = 1;
    SharedRenderStateBlock.AlphaTestEnable = 0;
    // Of the options, only RenderSwitchA reaches the block, and it is turned into 0 or 1.
    SharedRenderStateBlock.Reserved988 = Options.RenderSwitchA != 0 ? 1 : 0;
}

void RenderEngine::SetTextureQuality(uint8_t texqual)
{
    BKASSERT_TEXT(texqual == TEX_QUALITY_HIGH || texqual == TEX_QUALITY_MEDIUM || texqual == TEX_QUALITY_LOW,
                  "texqual == TEX_QUALITY_HIGH || texqual == TEX_QUALITY_MEDIUM || texqual == "
                  "TEX_QUALITY_LOW");
    Options.TextureQuality = texqual;
}

void RenderEngine::SetViewRange(float range)
{
    BKASSERT_TEXT(range > 0, "range > 0");
    Options.ViewRange = range;
    ViewRangeSquared = range * range;
}

void RenderEngine::SetParticleMode(uint8_t use)
{
    BKASSERT_TEXT(use == PARTICLES_NEVER || use == PARTICLES_PARTIAL || use == PARTICLES_ALWAYS,
                  "use == PARTICLES_NEVER || use == PARTICLES_PARTIAL || use == PARTICLES_ALWAYS");
    Options.ParticleMode = use;
}

void RenderEngine::SetEnvMapMode(uint8_t use)
{
    BKASSERT_TEXT(use == ENVMAP_OFF || use == ENVMAP_SIMPLE || use == ENVMAP_COMPLEX,
                  "use == ENVMAP_OFF || use == ENVMAP_SIMPLE || use == ENVMAP_COMPLEX");
    // ENVMAP_SIMPLE is stored as ENVMAP_COMPLEX, so Options holds only OFF or COMPLEX.
    Options.EnvMapMode = use == ENVMAP_SIMPLE ? ENVMAP_COMPLEX : use;
}

void RenderEngine::SetSpecularQuality(uint8_t qual)
{
    // The check is a single upper bound, so any value from 0 to SPECULAR_ULTRA passes.
    BKASSERT_TEXT(qual <= SPECULAR_ULTRA, "qual == SPECULAR_OFF || qual == SPECULAR_LOW || qual == SPECULAR_MEDIUM || "
                                          "qual == SPECULAR_HIGH || qual == SPECULAR_ULTRA");
    Options.SpecularQuality = qual;
}

void RenderEngine::SetRenderSwitchB(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    Options.RenderSwitchB = state;
}

void RenderEngine::SetBestLodLevel(int8_t best)
{
    BKASSERT_TEXT(best >= LOD_LEVEL3MAX && best <= LOD_LEVEL0MAX, "best >= LOD_LEVEL3MAX && best <= LOD_LEVEL0MAX");
    Options.BestLodLevel = best;
}

void RenderEngine::SetVegetationMode(int8_t use)
{
    BKASSERT_TEXT(use >= VEGETATION_NONE && use <= VEGETATION_3D_BEST,
                  "use >= VEGETATION_NONE && use <= VEGETATION_3D_BEST");
    Options.VegetationMode = use;
}

void RenderEngine::SetRenderSwitchA(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    Options.RenderSwitchA = state;
}

void RenderEngine::SetCoronaOption(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    Options.CoronaOption = state;
}

void RenderEngine::SetRenderSwitchC(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    // The switch is stored inverted: state 1 stores 0 and state 0 stores 1.
    Options.RenderSwitchC = static_cast<uint8_t>(1 - state);
}

void RenderEngine::SetTextureStatistics(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    // The memory counter is sampled only when statistics go from off to on and a counter is set.
    if (state && !Options.TextureStatistics && TextureMemoryCounter)
        Options.TextureMemory = TextureMemoryCounter();
    Options.TextureStatistics = state;
}

void RenderEngine::SetPostEffect(uint8_t on)
{
    Options.PostEffect = on != 0 ? 1 : 0;
    // Turning the effect off releases the target and nulls it, so a second call releases nothing.
    if (!Options.PostEffect && PostEffectTarget) {
        PostEffectTarget->Release();
        PostEffectTarget = nullptr;
    }
}

void RenderEngine::SetGamma(float gamma)
{
    BKASSERT_TEXT(gamma >= GAMMA_MIN && gamma <= GAMMA_MAX, "gamma >= 0.5 && gamma <= 2.0");
    Gamma = gamma;
}

void RenderEngine::SetScreenFormat(uint8_t format)
{
    BKASSERT_TEXT(format == SCREEN_NORMAL || format == SCREEN_WIDE, "format == SCREEN_NORMAL || format == SCREEN_WIDE");
    ScreenFormat = format;
    AspectFactor = format == SCREEN_WIDE ? ASPECT_WIDE : ASPECT_NORMAL;
    // ScaleX also divides by AspectFactor and Width2D multiplies by it, so the 2D width and the
    // horizontal scale change by the same factor in opposite directions.
    CurrVMode->ScaleX = CurrVMode->Width / SPACE2D_WIDTH / AspectFactor;
    CurrVMode->ScaleY = CurrVMode->Height / SPACE2D_HEIGHT;
    CurrVMode->Width2D = AspectFactor * SPACE2D_WIDTH;
    // The current field of view is set again after the aspect change.
    Camera.SetCameraFov(Camera.GetCameraFov());
}
