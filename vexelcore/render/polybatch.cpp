// The shader polygon batch: a driver buffer of one texture drawn through the
// effect of the texture's shader type (diffuse, specular, environment map and
// chrome, projector), or queued into the alpha cache when it is translucent.

#include <cstring>

#include "engine.h"
#include "enginechecks.h"
#include "fx.h"
#include "handle.h"
#include "renderstates.h"
#include "shadinginfo.h"
#include "rendrv/init.h"

namespace {

// A texture is usable only when its index is in range, its slot is marked used and it has a BBM.
bool IsValidTexture(RenderEngine& e, int tex)
{
    if (tex < 0 || tex >= MAX_BBM_TEXTURES)
        return false;
    const SHADERTEXTURE& t = e.Texture[tex];
    return t.Used && t.BBM != nullptr;
}

// Returns frame 0 of the texture, or null when the texture is unusable or has no frames.
DriverTexture* FrameZero(RenderEngine& e, int tex)
{
    if (!IsValidTexture(e, tex) || e.Texture[tex].BBM->GetPictureFrameCount() < 1)
        return nullptr;
    return e.Texture[tex].BBM->GetPictureFrame(0);
}

void SetFloat(const SHADERCONSTANTS& c, const EffectHandle& h, float value) { c.fx->SetFloat(&h, &value); }
void SetVector(const SHADERCONSTANTS& c, const EffectHandle& h, const float* value) { c.fx->SetVector(&h, value); }
void SetMatrix(const SHADERCONSTANTS& c, const EffectHandle& h, const float* value) { c.fx->SetMatrix(&h, value); }

// Splits 0xRRGGBB into three floats in 0..1 and ignores the top byte; 0xFF8000 gives (1.0, about
// 0.502, 0.0).
void SetColorVector(const SHADERCONSTANTS& c, const EffectHandle& h, uint32_t color)
{
    const float v[3] = {static_cast<float>((color >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f};
    SetVector(c, h, v);
}

void SetLightingConstants(RenderEngine& e, const SHADERCONSTANTS& c, float sunState, float dimmed)
{
    SetFloat(c, c.SC_MaxLightValue, e.Sun.LightPower);  // maximum light value of the set-up x 1.5
    SetFloat(c, c.SC_LightPower, e.Sun.LightExponent);  // light power of the set-up x 4
    SetFloat(c, c.SC_SunState, sunState);
    SetFloat(c, c.SC_DimmedDiffuse, dimmed);
    const float sunDir[3] = {e.SunDirection.x, e.SunDirection.y, e.SunDirection.z};
    SetVector(c, c.SC_SUNDIR, sunDir);
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = e.SunColor[i] / 255.0f;
    SetVector(c, c.SC_SUNCOL, v);
    for (int i = 0; i < 3; ++i)
        v[i] = e.SkyColor[i] / 255.0f;
    SetVector(c, c.SC_AMBIENTSKYCOL, v);
    for (int i = 0; i < 3; ++i)
        v[i] = e.GroundColor[i] / 255.0f;
    SetVector(c, c.SC_AMBIENTGROUNDCOL, v);
}

// Sets the world matrix, the product of world, driver view and driver projection, and the inverse
// of the sun rotation.
void SetTransformConstants(RenderEngine& e, const SHADERCONSTANTS& c)
{
    const RASTERSTATE& b = SharedRenderStateBlock;
    SetMatrix(c, c.SC_TMWorld, b.World);
    BK3DMATRIX w;
    MatrixCopy(w, b.World);
    MatrixMultiply(w, DriverViewMatrix);
    MatrixMultiply(w, DriverProjectionMatrix);
    SetMatrix(c, c.SC_TM, w);
    BK3DMATRIX inverse;
    MatrixInverse(inverse, e.SunRotation);
    SetMatrix(c, c.SC_TMSunRot, inverse);
}

// The buffer is drawn once for each pass the effect reports, between BeginEffect and EndEffect.
void RunEffectPasses(const SHADERCONSTANTS& c, DriverBuffer* v)
{
    const int32_t n = c.fx->BeginEffect();
    for (int32_t i = 0; i < n; ++i) {
        c.fx->ApplyPass(static_cast<uint32_t>(i));
        v->DrawBuffer();
    }
    c.fx->EndEffect();
}

const float* CameraPosition(RenderEngine& e)
{
    // One static array is rewritten on every call, so the returned pointer holds the position of
    // the latest call.
    static float p[3];
    const BK3DVECTOR* c = e.Camera.GetCameraPosition();
    p[0] = c->x, p[1] = c->y, p[2] = c->z;
    return p;
}

// Sets up the specular effect, using the static constants when isStatic, with the diffuse and
// gloss textures and the sun and camera, then draws the buffer through its passes.
void SpecularPath(RenderEngine& e, DriverBuffer* v, uint16_t tex, bool isStatic, float sunState, float dimmed)
{
    InitEffectConstants(FX_SPECULAR | FX_SPECULARSTATIC);
    const SPECULARCONSTANTS& s = isStatic ? SpecularStaticConstants : SpecularConstants;
    SetFloat(s, s.SC_Fullstrength, e.CurrentShaderParams[0]);
    s.fx->SetTexture(s.SC_Diffuse, FrameZero(e, tex));
    SetFloat(s, s.SC_SunState, sunState);
    // The gloss texture is read from stage 1 of the batch texture and asserted to be usable.
    const int tex2 = e.Texture[tex].Stage[1].Stage[0].Texture;
    BKASSERT_TEXT(IsValidTexture(e, tex2),
                  "((tex2+1>0)) && (tex2<MAX_BBM_TEXTURES) && (Texture[tex2].BBM!=0) && (Texture[tex2].Used)");
    s.fx->SetTexture(s.SC_Gloss, FrameZero(e, tex2));
    SetFloat(s, s.SC_SpecularPower, e.CurrentShaderParams[1]);
    SetLightingConstants(e, s, sunState, dimmed);
    const BK3DVECTOR& l = e.SunData.Direction;
    const float lv[3] = {l.x, l.y, l.z};
    SetVector(s, s.SC_L, lv);
    SetColorVector(s, s.SC_LColor, e.SunData.Color);
    SetVector(s, s.SC_C, CameraPosition(e));
    SetTransformConstants(e, s);
    RunEffectPasses(s, v);
}

// Picks the constants for envmap alpha, chrome or the plain envmap (every other type), sets
// textures, lighting, transforms and reflection parameters, and draws the buffer through the
// effect.
void EnvironmentPath(RenderEngine& e, DriverBuffer* v, uint16_t tex, int32_t type, int32_t shader,
                     const SHADERCONSTANTS& d, float sunState, float dimmed)
{
    InitEffectConstants(FX_ENVMAP | FX_ENVMAPALPHA | FX_CHROME);
    const ENVMAPCONSTANTS& c = type == SHADER_ENVMAPALPHA ? EnvMapAlphaConstants
                               : type == SHADER_CHROME    ? ChromeConstants
                                                          : EnvMapConstants;
    // Without an effect the buffer is drawn once with the states already set.
    if (!c.fx) {
        v->DrawBuffer();
        return;
    }
    SHADERTEXTURE& entry = e.Texture[tex];
    // For envmap alpha the buffer is first drawn with the diffuse effect, and only then are the
    // states for the reflection layer set and committed.
    if (type == SHADER_ENVMAPALPHA) {
        SetLightingConstants(e, d, sunState, dimmed);
        SetTransformConstants(e, d);
        RunEffectPasses(d, v);
        e.SetRenderStates(shader, tex, 1, 2);
        CommitRenderStateBlock();
    }
    c.fx->SetTexture(c.SC_Diffuse, FrameZero(e, tex));
    const char* const invalid =
        "((tex2+1)>0) && (tex2<MAX_BBM_TEXTURES) && (Texture[tex2].BBM!=0) && (Texture[tex2].Used)";
    // Envmap alpha takes its HDRFakeMap from stage 2 and the sky texture as environment; the other
    // types take the environment from stage 0 and an optional glare map from stage 1.
    if (type == SHADER_ENVMAPALPHA) {
        const int tex2 = entry.Stage[2].Stage[0].Texture;
        BKASSERT_TEXT(IsValidTexture(e, tex2), invalid);
        c.fx->SetTexture(c.SC_HDRFakeMap, FrameZero(e, tex2));
        c.fx->SetTexture(c.SC_EnvMap, IsValidTexture(e, e.SkyTexture) ? FrameZero(e, e.SkyTexture) : nullptr);
    } else {
        const int tex2 = entry.Stage[0].Stage[1].Texture;
        BKASSERT_TEXT(IsValidTexture(e, tex2), invalid);
        c.fx->SetTexture(c.SC_EnvMap, FrameZero(e, tex2));
        const int glare = entry.Stage[1].Stage[0].Texture;
        if (IsValidTexture(e, glare))
            c.fx->SetTexture(c.SC_HDRFakeMap, FrameZero(e, glare));
    }
    SetVector(c, c.SC_C, CameraPosition(e));
    SetLightingConstants(e, c, sunState, dimmed);
    SetTransformConstants(e, c);
    const REFLECTIONMAPPARAMETERS& r = e.ReflectionMapParameters;
    SetFloat(c, c.SC_StrengthDiv, r.StrengthRange);
    SetFloat(c, c.SC_Fullstrength, r.MaxStrength);
    SetFloat(c, c.SC_FresnelTerm, r.FresnelExponent);
    SetFloat(c, c.SC_MinStrength, r.MinStrength);
    BK3DMATRIX t1, t2;
    // Only the scale slots 0 and 5 and the translation slots 12 and 13 are written: t1 with the
    // reflection mapping, t2 with the glare mapping.
    t1[0] = r.ScaleU, t1[5] = r.ScaleV, t1[12] = r.FrontCentreU, t1[13] = r.CentreV;
    t2[0] = r.GlareScaleU, t2[5] = r.GlareScaleV, t2[12] = r.GlareTextureOffsetU, t2[13] = r.GlareOffsetV;
    SetMatrix(c, c.SC_TextureTM, t1);
    SetMatrix(c, c.SC_TextureTM2, t2);
    if (type == SHADER_CHROME)
        SetFloat(c, c.SC_ChromeStrength, e.CurrentShaderParams[0]);
    RunEffectPasses(c, v);
}

// Draws nothing when there is no projector effect; otherwise draws with depth test on and depth
// writes off, turning writes back on afterwards.
void ProjectorPath(RenderEngine& e, DriverBuffer* v, uint16_t tex, const float* matrix, float sunState, float dimmed)
{
    if (!e.ProjectorEffect)
        return;
    InitEffectConstants(FX_PROJECTOR);
    const PROJECTORCONSTANTS& p = ProjectorConstants;
    SHADERTEXTURE& entry = e.Texture[tex];
    // The texture's shader parameters supply, by index, strength (0), specular power (1), sun
    // state (2), silhouette width (3) and the upside-down flag (4).
    const float param4 = entry.ShaderParam[3], param5 = entry.ShaderParam[4];  // silhouette width, upside down
    SetFloat(p, p.SC_Fullstrength, entry.ShaderParam[0]);
    p.fx->SetTexture(p.SC_Diffuse, FrameZero(e, tex));
    p.fx->SetTexture(p.SC_SunMap, FrameZero(e, entry.Stage[1].Stage[0].Texture));
    SetFloat(p, p.SC_UpsideDown, param5);
    SetFloat(p, p.SC_SpecularPower, entry.ShaderParam[1]);
    SetFloat(p, p.SC_SilWidth, param4);
    SetLightingConstants(e, p, sunState, dimmed);
    const BK3DVECTOR& l = e.SunData.Direction;
    const float lv[3] = {l.x, l.y, l.z};
    SetVector(p, p.SC_L, lv);
    SetColorVector(p, p.SC_LColor, e.SunData.Color);
    SetVector(p, p.SC_C, CameraPosition(e));
    SetFloat(p, p.SC_SunState, entry.ShaderParam[2]);
    SetMatrix(p, p.SC_SunTM, entry.TextureMatrix);
    SetMatrix(p, p.SC_TMWorld, matrix);
    BK3DMATRIX tm;
    // The world matrix is passed on its own in SC_TMWorld, so SC_TM holds view times projection
    // only.
    MatrixIdentity(tm);
    MatrixMultiply(tm, DriverViewMatrix);
    MatrixMultiply(tm, DriverProjectionMatrix);
    SetMatrix(p, p.SC_TM, tm);
    SharedRenderStateBlock.ZWriteEnable = 0;
    SharedRenderStateBlock.ZEnable = 1;
    CommitRenderStateBlock();
    RunEffectPasses(p, v);
    SharedRenderStateBlock.ZWriteEnable = 1;
}

}  // namespace

// Either queues the batch in the alpha cache or draws it now through the effect path chosen by its
// shader type.
void RendererState::RenderPolygonBatch(DriverBuffer* v, uint16_t tex, const float* matrix, float sunState,
                                       int32_t shader, uint8_t useAlphaCache)
{
    RenderEngine& e = Engine();
    BKASSERT_TEXT(v != nullptr, "v");
    BKASSERT_TEXT(tex < MAX_BBM_TEXTURES && e.Texture[tex].BBM != nullptr && e.Texture[tex].Used,
                  "((tex+1)>0) && (tex<MAX_BBM_TEXTURES) && (Texture[tex].BBM!=0) && (Texture[tex].Used)");
    SHADERTEXTURE& entry = e.Texture[tex];
    // A shader of zero means the texture's own shader type.
    const int32_t type = shader != 0 ? shader : entry.ShaderType;
    if (useAlphaCache && (static_cast<uint32_t>(type) & SHADER_QUEUED_BATCH_MASK)) {
        const BK3DVECTOR* c = e.Camera.GetCameraPosition();
        const BK3DVECTOR d = e.Camera.GetCameraDirection();
        // Sort key is the depth of the matrix translation along the camera direction: with the
        // camera at the origin looking along +z, a translation of (0,0,10) gives 10.
        const float key = (matrix[12] - c->x) * d.x + (matrix[13] - c->y) * d.y + (matrix[14] - c->z) * d.z;
        ALPHACACHEELEMENT* a = e.AppendAlphaCacheElement(ALPHA_SHADERBATCH, tex, static_cast<uint32_t>(shader), key);
        // When no cache element is available the batch is dropped.
        if (!a)
            return;
        MatrixCopy(a->Matrix, matrix);
        a->MatrixFlag = IsIdentityMatrix(matrix) ? 1 : 0;
        // The sun state is stored as the element's factor and the buffer is kept by pointer.
        a->Factor = sunState;
        a->Buffer = v;
        return;
    }
    float dimmed = 1.0f;
    // The dimmed value is read from the texture's own shader type, not from the override.
    if (entry.ShaderType == SHADER_SPECULARVERTEX || entry.ShaderType == SHADER_SPECULARVERTEXALPHA)
        dimmed = entry.ShaderParam[2];
    else if (entry.ShaderType == SHADER_SPECULARMAPPING)
        dimmed = entry.ShaderParam[1];
    e.SetRenderStates(shader, tex, 1, 0);
    ToDriverMatrix(SharedRenderStateBlock.World, matrix);
    // A negative sun state selects the static constants and is then replaced by 1.
    const bool isStatic = sunState < 0;
    if (isStatic)
        sunState = 1.0f;
    CommitRenderStateBlock();
    InitEffectConstants(FX_DIFFUSE | FX_DIFFUSESTATIC);
    const SHADERCONSTANTS& d = isStatic ? DiffuseStaticConstants : DiffuseConstants;
    switch (type) {
    case SHADER_ENVMAP:
    case SHADER_ENVMAPALPHA:
    // Simple envmap alpha goes the environment way too, where it gets the plain envmap constants.
    case SHADER_SIMPLEENVMAP:
    case SHADER_SIMPLEENVMAPALPHA:
    case SHADER_CHROME: EnvironmentPath(e, v, tex, type, shader, d, sunState, dimmed); return;
    case SHADER_SPECULARVERTEX:
    case SHADER_SPECULARVERTEXALPHA: SpecularPath(e, v, tex, isStatic, sunState, dimmed); return;
    case SHADER_PROJECTOR: ProjectorPath(e, v, tex, matrix, sunState, dimmed); return;
    default:
        SetLightingConstants(e, d, sunState, dimmed);
        SetTransformConstants(e, d);
        RunEffectPasses(d, v);
    }
}
