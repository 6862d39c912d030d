/*
 * Turns shader types into pass records and applies them to SharedRenderStateBlock.
 * CopyBasicShaderRenderstates builds one to three SHADERPASS records per type: a table serves the
 * single-pass types, and branches serve the multipass ones. SetupBasicShaderRenderstates fills the
 * nine basic records. SetRenderStates picks a record per draw and hands it to ApplyStageStates,
 * which binds textures, copies the stages into the block and commits it. CurrentShaderType and
 * CurrentPass remember what was applied last, so repeating a basic selection costs nothing; basic
 * draws read BasicShaderPasses, which hold built records only after SetupBasicShaderRenderstates
 * has run.
 */
#include "renderstates.h"

#include "engine.h"
#include "enginechecks.h"
#include "handle.h"
#include "logfile.h"
#include "shadinginfo.h"

namespace {

constexpr int32_t DIFFUSE_MODULATE = TOP_MODULATE;

// Writes only the operations and arguments, so a stage keeps its texture and frame unless
// SetStageTexture sets them.
void SetStage(PASSSTAGE& s, int32_t colorOp, int32_t arg1, int32_t arg2, int32_t alphaOp, int32_t alphaArg1)
{
    s.ColorOp = colorOp;
    s.ColorArg1 = arg1;
    s.ColorArg2 = arg2;
    s.AlphaOp = alphaOp;
    s.AlphaArg1 = alphaArg1;
}

// StageCount tells ApplyStageStates how many stages to copy into the block; stages past it are
// ignored there.
void SetPass(SHADERPASS& p, int32_t blending, int32_t alphaTest, int32_t src, int32_t dest, uint16_t stages)
{
    p.Blending = blending;
    p.AlphaTest = alphaTest;
    p.SrcBlend = src;
    p.DestBlend = dest;
    p.StageCount = stages;
}

// Choosing a texture also resets its frame to 1.
void SetStageTexture(PASSSTAGE& s, uint16_t texture)
{
    s.Texture = texture;
    s.Frame = 1;
}

// One row per kind of single-pass shader, tried in order: the shader types it
// serves and its blending and first stage (texture times diffuse colour).
struct SinglePassRow {
    // Bit mask: a row serves any type that shares at least one bit with it.
    int32_t Types;
    int32_t Blending, AlphaTest, SrcBlend, DestBlend;
    int32_t ColorOp, AlphaOp, AlphaArg1;
};

// Rows are tried in order and the first match wins. The double-sided variants share the rows of
// their one-sided types, because two-sidedness is set separately by UpdateTwoSidedSwitch. Alpha
// comes from the texture (select TA_TEXTURE) in the translucent and alpha-test rows, and is
// disabled in the opaque and plain additive rows.
constexpr SinglePassRow SINGLE_PASS_ROWS[] = {
    {SHADER_DIFFUSE, 0, 0, BLEND_ONE, BLEND_ZERO, DIFFUSE_MODULATE, TOP_DISABLE, TA_TEXTURE},
    {SHADER_DIFFUSEALPHA | SHADER_ALPHADOUBLESIDE, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_MODULATE,
     TOP_SELECTARG1, TA_TEXTURE},
    {SHADER_SCREENFADE, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_MODULATE, TOP_SELECTARG2, TA_DIFFUSE},
    {SHADER_SCREENFADEALPHA, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, TOP_MODULATE, TOP_MODULATE, TA_TEXTURE},
    {SHADER_ALPHATEST | SHADER_ALPHATESTDOUBLESIDE, 0, 1, BLEND_ONE, BLEND_ZERO, TOP_MODULATE, TOP_SELECTARG1,
     TA_TEXTURE},
    {SHADER_ADDITIVEBLEND, 1, 0, BLEND_ONE, BLEND_ONE, TOP_MODULATE, TOP_DISABLE, TA_TEXTURE},
    {SHADER_ADDITIVEBLENDALPHA, 1, 0, BLEND_SRCALPHA, BLEND_ONE, TOP_MODULATE, TOP_SELECTARG1, TA_TEXTURE},
};

// The basic shaders in the order of the engine's basic passes.
constexpr int32_t BASIC_SHADER_TYPES[NUM_BASIC_SHADER_PASSES] = {
    SHADER_DIFFUSE,         SHADER_DIFFUSEALPHA,  SHADER_SCREENFADE,
    SHADER_SCREENFADEALPHA, SHADER_ALPHATEST,     SHADER_ALPHATESTDOUBLESIDE,
    SHADER_ALPHADOUBLESIDE, SHADER_ADDITIVEBLEND, SHADER_ADDITIVEBLENDALPHA};

// Linear search; -1 for a type outside the basic table. SetRenderStates calls it only for six
// types that are all listed, so its index is valid there.
int BasicPassIndex(int32_t type)
{
    for (int i = 0; i < NUM_BASIC_SHADER_PASSES; ++i)
        if (BASIC_SHADER_TYPES[i] == type)
            return i;
    return -1;
}

}  // namespace

// Edits to SharedRenderStateBlock reach the device only through this call; the whole block is
// handed over each time.
void CommitRenderStateBlock() { RenderDriver->ApplyRenderStateBlock(&SharedRenderStateBlock); }

// Every type other than the two double-sided ones clears the switch; it takes effect at the next
// commit.
void UpdateTwoSidedSwitch(int32_t shaderType)
{
    SharedRenderStateBlock.TwoSided =
        (shaderType == SHADER_ALPHATESTDOUBLESIDE || shaderType == SHADER_ALPHADOUBLESIDE) ? 1 : 0;
}

// RendererState is part of the engine object, and this cast reaches the rest of it.
RenderEngine& RendererState::Engine() { return static_cast<RenderEngine&>(*this); }

// Unlike most block edits, this one commits at once.
void RendererState::SetZWriteEnable(uint8_t on)
{
    SharedRenderStateBlock.ZWriteEnable = on != 0 ? 1 : 0;
    RenderDriver->ApplyRenderStateBlock(&SharedRenderStateBlock);
}

void RendererState::CopyBasicShaderRenderstates(int32_t type, uint16_t extra1, uint16_t extra2, int16_t& count,
                                                SHADERPASS* a, SHADERPASS* b, SHADERPASS* c)
{
    BKASSERT_TEXT(type != SHADER_SELECTFROMTEXTURE, "shader != SHADER_SELECTFROMTEXTURE");
    RenderEngine& e = Engine();
    // Without a multipass bit the type is single-pass and comes from the table, with no extra
    // textures allowed.
    if ((type & SHADER_MULTIPASS_MASK) == 0) {
        BKASSERT_TEXT(extra1 == TEX_NOT_IN_LIST, "extratex1 == (BK3DTEXID) TEX_NOT_IN_LIST");
        BKASSERT_TEXT(extra2 == TEX_NOT_IN_LIST, "extratex2 == (BK3DTEXID) TEX_NOT_IN_LIST");
        count = 1;
        for (const SinglePassRow& row : SINGLE_PASS_ROWS)
            if (type & row.Types) {
                SetPass(*a, row.Blending, row.AlphaTest, row.SrcBlend, row.DestBlend, 1);
                SetStage(a->Stage[0], row.ColorOp, TA_TEXTURE, TA_DIFFUSE, row.AlphaOp, row.AlphaArg1);
                return;
            }
        // On an unknown type the count is already 1 and the record is left as it was.
        BKERRORINT("Error in VexelFXEngine!\nShader passed to CopyBasicShaderRenderstates() unkown!", "shader", type);
        return;
    }
    // Environment and glare textures are the engine's sky textures, not the caller's extras.
    const uint16_t env = e.SkyTexture, glare = e.SkyTextureH;
    // Pass a multiplies the base texture by the diffuse colour, then blends the environment
    // texture over it by diffuse alpha. The simple variant stops there; the full one adds an
    // additive glare pass, giving a count of 2.
    if (type & (SHADER_ENVMAP | SHADER_SIMPLEENVMAP)) {
        const bool full = (type & SHADER_ENVMAP) != 0;
        count = full ? 2 : 1;
        SetPass(*a, 0, 0, BLEND_ONE, BLEND_ZERO, 2);
        SetStage(a->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_DIFFUSE);
        SetStageTexture(a->Stage[1], env);
        SetStage(a->Stage[1], TOP_BLENDDIFFUSEALPHA, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE);
        // The count is set even when b is null; only the records given are filled.
        if (full && b) {
            SetPass(*b, 1, 0, BLEND_ONE, BLEND_ONE, 1);
            SetStageTexture(b->Stage[0], glare);
            SetStage(b->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE);
        }
    } else if (type & (SHADER_ENVMAPALPHA | SHADER_SIMPLEENVMAPALPHA)) {
        // Example: SHADER_ENVMAPALPHA gives 3 passes. The translucent base uses texture alpha, the
        // environment texture is blended with vertex alpha, and the glare is added on top.
        const bool full = (type & SHADER_ENVMAPALPHA) != 0;
        count = full ? 3 : 2;
        SetPass(*a, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1);
        SetStage(a->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE);
        if (b) {
            SetPass(*b, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1);
            SetStageTexture(b->Stage[0], env);
            SetStage(b->Stage[0], TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_DIFFUSE);
        }
        if (full && c) {
            SetPass(*c, 1, 0, BLEND_ONE, BLEND_ONE, 1);
            SetStageTexture(c->Stage[0], glare);
            SetStage(c->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE);
        }
    } else if (type & SHADER_SPECULARVERTEX) {
        // Second pass is additive: the specular colour times the extra texture.
        count = 2;
        SetPass(*a, 0, 0, BLEND_ONE, BLEND_ZERO, 1);
        SetStage(a->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE);
        if (b) {
            SetPass(*b, 1, 0, BLEND_ONE, BLEND_ONE, 1);
            SetStageTexture(b->Stage[0], extra1);
            SetStage(b->Stage[0], TOP_MODULATE, TA_SPECULAR, TA_TEXTURE, TOP_SELECTARG1, TA_SPECULAR);
        }
    } else if (type & SHADER_SPECULARVERTEXALPHA) {
        count = 2;
        SetPass(*a, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1);
        SetStage(a->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE);
        if (b) {
            SetPass(*b, 1, 0, BLEND_SRCALPHA, BLEND_INVSRCALPHA, 1);
            SetStageTexture(b->Stage[0], extra1);
            SetStage(b->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE);
        }
    } else if (type & SHADER_SPECULARMAPPING) {
        // Second pass chains two stages: the first extra texture times diffuse, then the second
        // extra texture times that result.
        count = 2;
        SetPass(*a, 0, 0, BLEND_ONE, BLEND_ZERO, 1);
        SetStage(a->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE);
        if (b) {
            SetPass(*b, 1, 0, BLEND_ONE, BLEND_ONE, 2);
            SetStageTexture(b->Stage[0], extra1);
            SetStage(b->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE);
            SetStageTexture(b->Stage[1], extra2);
            SetStage(b->Stage[1], TOP_MODULATE, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE);
        }
    } else {  // SHADER_CHROME
        // Any remaining multipass type is built as chrome: one pass of base texture and
        // environment texture.
        count = 1;
        SetPass(*a, 0, 0, BLEND_ONE, BLEND_ZERO, 2);
        SetStage(a->Stage[0], TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE);
        SetStageTexture(a->Stage[1], env);
        SetStage(a->Stage[1], TOP_BLENDDIFFUSEALPHA, TA_TEXTURE, TA_CURRENT, TOP_DISABLE, TA_TEXTURE);
    }
}

// Builds only the first record per type; stage textures stay TEX_NOT_IN_LIST until SetRenderStates
// writes stage 0.
void RendererState::SetupBasicShaderRenderstates()
{
    WriteLog("Setting up renderstates for basic shaders...");
    for (int i = 0; i < NUM_BASIC_SHADER_PASSES; ++i) {
        int16_t count = 0;
        CopyBasicShaderRenderstates(BASIC_SHADER_TYPES[i], TEX_NOT_IN_LIST, TEX_NOT_IN_LIST, count,
                                    &BasicShaderPasses[i], nullptr, nullptr);
    }
    WriteLog(" ok\n");
}

void RendererState::ApplyStageStates(const SHADERPASS& pass)
{
    RenderEngine& e = Engine();
    // Stages 0 and 1 are disabled first, so a shorter pass cannot leave an earlier pass's second
    // stage active.
    SharedRenderStateBlock.AlphaBlendEnable = pass.Blending != 0 ? 1 : 0;
    SharedRenderStateBlock.AlphaTestEnable = pass.AlphaTest != 0 ? 1 : 0;
    SharedRenderStateBlock.SrcBlend = pass.SrcBlend;
    SharedRenderStateBlock.DestBlend = pass.DestBlend;
    SharedRenderStateBlock.Stages[0].ColorOp = TOP_DISABLE;
    SharedRenderStateBlock.Stages[1].ColorOp = TOP_DISABLE;
    for (int i = 0; i < pass.StageCount && i < RASTERSTATE_STAGES; ++i) {
        const PASSSTAGE& s = pass.Stage[i];
        // A picture is bound only for a valid, used texture that has one; the stage operations are
        // written either way.
        if (s.Texture < MAX_BBM_TEXTURES && e.Texture[s.Texture].Used && e.Texture[s.Texture].BBM)
            e.Texture[s.Texture].BBM->BindPictureToStage(static_cast<uint32_t>(i), s.Frame);
        // CurrentPass mirrors texture and frame for the early return in SetRenderStates.
        CurrentPass.Stage[i].Texture = s.Texture;
        CurrentPass.Stage[i].Frame = s.Frame;
        RASTERSTATE::STAGE& d = SharedRenderStateBlock.Stages[i];
        d.ColorOp = s.ColorOp;
        d.ColorArg1 = s.ColorArg1;
        d.ColorArg2 = s.ColorArg2;
        d.AlphaOp = s.AlphaOp;
        d.AlphaArg1 = s.AlphaArg1;
    }
    // Example: a one-stage pass after a two-stage one sets the count to 1 and disables
    // CurrentPass.Stage[1].
    if (CurrentPass.StageCount != pass.StageCount && pass.StageCount < PASS_MAX_STAGE_COUNT) {
        CurrentPass.StageCount = pass.StageCount;
        CurrentPass.Stage[pass.StageCount].ColorOp = TOP_DISABLE;
    }
    CommitRenderStateBlock();
}

void RendererState::SetRenderStates(int32_t type, uint16_t texture, uint8_t frame, int16_t pass)
{
    RenderEngine& e = Engine();
    // Explicit shader types always use pass 0.
    if (type != SHADER_SELECTFROMTEXTURE) {
        UpdateTwoSidedSwitch(type);
        BKASSERT_TEXT(pass == 0, "pass == 0");
        const SHADERTEXTURE& entry = e.GetTextureEntry(texture);
        // Example: SHADER_DIFFUSE with a picture that has alpha becomes SHADER_DIFFUSEALPHA, which
        // is basic record 1.
        if (entry.BBM && entry.BBM->PictureHasAlpha()) {
            if (type == SHADER_DIFFUSE)
                type = SHADER_DIFFUSEALPHA;
            else if (type == SHADER_SCREENFADE)
                type = SHADER_SCREENFADEALPHA;
            else if (type == SHADER_ADDITIVEBLEND)
                type = SHADER_ADDITIVEBLENDALPHA;
        }
        // Same type, texture and frame as last applied means the block already holds them.
        if (CurrentShaderType == type && CurrentPass.Stage[0].Texture == texture && CurrentPass.Stage[0].Frame == frame)
            return;
        CurrentShaderType = type;
        CurrentPassIndex = pass;
        // Only these six types apply a basic record here. Writing the texture into the shared
        // record leaves it holding the last texture drawn with it.
        if (type == SHADER_DIFFUSE || type == SHADER_DIFFUSEALPHA || type == SHADER_SCREENFADE ||
            type == SHADER_SCREENFADEALPHA || type == SHADER_ADDITIVEBLEND || type == SHADER_ADDITIVEBLENDALPHA) {
            SHADERPASS& p = BasicShaderPasses[BasicPassIndex(type)];
            p.Stage[0].Texture = texture;
            p.Stage[0].Frame = frame;
            ApplyStageStates(p);
        }
        return;
    }
    // Texture-selected shaders take the type and records from the texture's entry.
    SHADERTEXTURE& entry = e.GetTextureEntry(texture);
    const int32_t t = entry.ShaderType;
    UpdateTwoSidedSwitch(t);
    CurrentShaderType = t;
    CurrentPassIndex = pass;
    // Passes 0 and 1 use their own records and take the frame; any other pass uses record 2 with
    // its stored frame.
    if (pass == 0 || pass == 1)
        entry.Stage[pass].Stage[0].Frame = frame;
    // This path has no early return, so it always applies and commits.
    ApplyStageStates(entry.Stage[pass == 0 || pass == 1 ? pass : 2]);
    if (t == SHADER_SPECULARVERTEX || t == SHADER_SPECULARVERTEXALPHA) {
        for (int i = 0; i < 3; ++i)
            CurrentShaderParams[i] = entry.ShaderParam[i];
    } else if (t == SHADER_SPECULARMAPPING) {
        CurrentShaderParams[0] = entry.ShaderParam[0];
        CurrentShaderParams[1] = entry.ShaderParam[1];
        SetEnvironmentReflection(SHADER_SPECULARMAPPING, 1.0f, 0, 0);
    } else if (t & (SHADER_ENVMAP | SHADER_SIMPLEENVMAP | SHADER_ENVMAPALPHA | SHADER_SIMPLEENVMAPALPHA)) {
        // Parameter 2 becomes the Fresnel exponent; parameters 0 and 1 become the minimum and
        // maximum strength.
        SetEnvironmentReflection(SHADER_ENVMAP, entry.ShaderParam[2], entry.ShaderParam[0], entry.ShaderParam[1]);
    } else if (t == SHADER_CHROME) {
        CurrentShaderParams[0] = entry.ShaderParam[0];
        SetEnvironmentReflection(SHADER_CHROME, 0, 0, 0);
    }
}

void RendererState::SetEnvironmentReflection(int32_t type, float a, float b, float c)
{
    REFLECTIONMAPPARAMETERS& r = ReflectionMapParameters;
    // Places the front and back reflection centres in texture space. MirrorU is always twice
    // SplitU; for example, split 0.75 gives 1.5.
    auto place = [&r](float front, float back, float split, float centreV, float scaleU, float scaleV) {
        r.FrontCentreU = front;
        r.BackCentreU = back;
        r.SplitU = split;
        r.MirrorU = split * 2;
        r.CentreV = centreV;
        r.ScaleU = scaleU;
        r.ScaleV = scaleV;
    };
    if ((type & 0x13C) && !(type & SHADER_CHROME)) {
        r.FresnelExponent = a;
        r.MinStrength = b;
        r.MaxStrength = c;
        // Example: strengths 0.2 and 0.8 give a range of 0.6.
        r.StrengthRange = c - b;
        place(0.625f, 0.875f, 0.75f, 0.375f, 0.125f, 0.125f);
        r.GlareTextureOffsetU = 0.25f;
        r.GlareOffsetU = 0.5f;
        r.GlareOffsetV = 0.5f;
        r.GlareScaleU = 0.25f;
        r.GlareScaleV = 0.5f;
    } else if (type & SHADER_CHROME) {
        place(0.8125f, 0.9375f, 0.875f, 0.1875f, 0.0625f, 0.0625f);
    } else if (type & SHADER_SPECULARMAPPING) {
        // Any other value leaves the previous layout in place.
        if (a == 1.0f)
            place(0.25f, 0.75f, 0.5f, 0.5f, 0.25f, 0.5f);
    } else {
        BKERRORINT("Error in VexelFX engine!Environmental reflection not supported for shader type!", "type", type);
    }
}
