// Lighting of polygon objects: vertex shadows, light boxes, per-texture shade
// levels, the in-shadow state and its fader.
#include <algorithm>
#include <cmath>

#include "enginechecks.h"
#include "polyobj.h"
#include "vecops.h"
#include "world.h"

constexpr float SHADOW_RAY_FAR = 70.0f;
constexpr float SHADOW_RAY_NEAR = 0.05f;
constexpr float LIGHT_BOX_MARGIN = 0.2f;
constexpr int32_t SHADER_SPECULARVERTEX = 64;
constexpr int32_t SHADER_SPECULARVERTEXALPHA = 0x10000;
constexpr int32_t SHADER_SPECULARMAP = 128;

// Runs the shadow state, vertex shadows, light boxes and normals before the mesh loop, because
// ApplySunLighting takes this frame's ShadowFader as an argument. Afterwards it applies the object
// lights and clears LightingDirty. It always returns true.
bool BK3DPOLYGONOBJECT::UpdateLighting(bool all)
{
    if (DoInShadowTests)
        UpdateShadowState();
    if (VertexShadowTests)
        CalcVertexShadows();
    if (LightBoxTests)
        CalcLightBoxes();
    if (AlwaysApplyTransforms)
        CalcVertexNormals();
    const LIGHTINGVALUES values = CurrentLightingValues();
    for (int m = 0; m < NumMeshes; ++m) {
        // With all false, only visible meshes are lit, through their current LOD mesh and its
        // inverse. With all true, every base mesh is lit. No inverse is passed when
        // AlwaysApplyTransforms is on, because ApplyTransformation has then already moved the
        // vertices themselves.
        if (!all) {
            if (!(Mesh[m].Flags & MESHFLAG_VISIBLE))
                continue;
            BK3DMESH& l = *Mesh[m].CurrentLod;
            ApplySunLighting(l.Vertex, l.NumPolys, l.Poly, ShadowFader, l.MeshInverse, values);
        } else {
            BK3DMESH& l = Mesh[m];
            ApplySunLighting(l.Vertex, l.NumPolys, l.Poly, ShadowFader,
                             AlwaysApplyTransforms ? nullptr : l.MeshInverse.m, values);
        }
    }
    ApplyObjectLights();
    LightingDirty = 0;
    return true;
}

// Each vertex casts a segment from p − 70·Sun to p − 0.05·Sun. The segment stops short of the
// vertex, so the vertex's own surface is left out of the test. The vertex gets SHADE_SHADOW_BIT if
// the world reports a hit; otherwise the bit is cleared. Without a world, every vertex counts as
// unshadowed.
void BK3DPOLYGONOBJECT::CalcVertexShadows()
{
    const BK3DVECTOR s = CurrentLightingValues().Sun;
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = Mesh[m];
        for (int i = 0; i < mesh.NumVertices; ++i) {
            BK3DVERTEX& v = mesh.Vertex[i];
            const BK3DVECTOR p(v.x, v.y, v.z);
            const bool hit =
                BKWorld && BKWorld->TestLineAgainstWorld(VSub(p, VScale(s, SHADOW_RAY_FAR)),
                                                         VSub(p, VScale(s, SHADOW_RAY_NEAR)), true, 0, this);
            v.Shade = hit ? (v.Shade | SHADE_SHADOW_BIT) : (v.Shade & ~SHADE_SHADOW_BIT);
        }
        // Each polygon corner keeps its level bits (set by ApplyTextureShadeLevels) and takes the
        // shadow bit of the vertex it indexes.
        for (int i = 0; i < mesh.NumPolys; ++i) {
            BK3DPOLYGON& p = mesh.Poly[i];
            p.Shade1 = (p.Shade1 & SHADE_LEVEL_BITS) | (mesh.Vertex[p.P1].Shade & SHADE_SHADOW_BIT);
            p.Shade2 = (p.Shade2 & SHADE_LEVEL_BITS) | (mesh.Vertex[p.P2].Shade & SHADE_SHADOW_BIT);
            p.Shade3 = (p.Shade3 & SHADE_LEVEL_BITS) | (mesh.Vertex[p.P3].Shade & SHADE_SHADOW_BIT);
        }
    }
}

// Always resets to the unshadowed state with the fader at 0. This is why SetShadowState is only
// allowed while DoInShadowTests is off: this reset would overwrite a hand-set state.
void BK3DPOLYGONOBJECT::UpdateShadowState()
{
    InShadow = 0;
    ShadowFader = 0;
}

// Casts six rays of length Range from each light, in the order −x, +x, −z, +z, −y, +y; even k sets
// the box minimum. Example: a light at x = 10 with range 5 that hits a wall at x = 7 on the −x ray
// gets BoxMin.x = 6.8. With no hit it gets 5.
void BK3DPOLYGONOBJECT::CalcLightBoxes()
{
    for (int i = 0; i < NumLights; ++i) {
        BK3DLIGHT& l = Light[i];
        const BK3DVECTOR p = l.Position;
        const float r = l.Range;
        const BK3DVECTOR dirs[6] = {{-r, 0, 0}, {r, 0, 0}, {0, 0, -r}, {0, 0, r}, {0, -r, 0}, {0, r, 0}};
        for (int k = 0; k < 6; ++k) {
            LINEQUERY q;
            const bool hit = BKWorld && BKWorld->FindLineHit(p, VAdd(p, dirs[k]), 0, q);
            const bool minimum = k % 2 == 0;
            // The hit point is read even on a miss, but the value is only used when hit is true.
            const float hitValue[6] = {q.HitPoint.x, q.HitPoint.x, q.HitPoint.z,
                                       q.HitPoint.z, q.HitPoint.y, q.HitPoint.y};
            const float plain[6] = {p.x - r, p.x + r, p.z - r, p.z + r, p.y - r, p.y + r};
            const float value =
                hit ? (minimum ? hitValue[k] - LIGHT_BOX_MARGIN : hitValue[k] + LIGHT_BOX_MARGIN) : plain[k];
            BK3DVECTOR& corner = minimum ? l.BoxMin : l.BoxMax;
            if (k < 2)
                corner.x = value;
            else if (k < 4)
                corner.z = value;
            else
                corner.y = value;
        }
    }
}

// Only textures with one of the three specular shader types change. For them, level = 127·param,
// clamped: param 0.5 gives 63. Every corner shade in the texture's polygon group is overwritten,
// including the shadow bit, so CalcVertexShadows has to run again to bring the shadow bits back.
void BK3DPOLYGONOBJECT::ApplyTextureShadeLevels()
{
    if (!BKRender)
        return;
    for (int t = 0; t < NumTextures; ++t) {
        if (ModelTexture[t].TextureId == TEX_NOT_IN_LIST)
            continue;
        const SHADERTEXTURE& tex = BKRender->GetTextureEntry(ModelTexture[t].TextureId);
        float param;
        if (tex.ShaderType == SHADER_SPECULARVERTEX || tex.ShaderType == SHADER_SPECULARVERTEXALPHA)
            param = tex.ShaderParam[2];
        else if (tex.ShaderType == SHADER_SPECULARMAP)
            param = tex.ShaderParam[1];
        else
            continue;
        // A parameter above 1 would carry the level into the shadow bit: the
        // level stays within its seven bits.
        const int raw = static_cast<int>(127.0f * param);
        const uint32_t level = static_cast<uint32_t>(std::clamp(raw, 0, static_cast<int>(SHADE_LEVEL_BITS)));
        for (int m = 0; m < NumMeshes; ++m) {
            const BK3DTEXGROUP& g = Mesh[m].TexGroup[t];
            // The second bound keeps a texture group that reaches past the end of the mesh from
            // indexing past NumPolys.
            for (int i = g.First; i < g.First + g.Count && i < Mesh[m].NumPolys; ++i)
                Mesh[m].Poly[i].Shade1 = Mesh[m].Poly[i].Shade2 = Mesh[m].Poly[i].Shade3 = level;
        }
    }
}

void BK3DPOLYGONOBJECT::SetDoInShadowTests(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    DoInShadowTests = state;
}

void BK3DPOLYGONOBJECT::SetVertexShadowTests(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    VertexShadowTests = state;
}

void BK3DPOLYGONOBJECT::SetLightBoxTests(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    LightBoxTests = state;
    // Switching the tests off widens every light box to ±LIGHT_BOX_LIMIT, so lights are no longer
    // clipped by walls found earlier.
    if (state == 0)
        for (int i = 0; i < NumLights; ++i) {
            Light[i].BoxMin = BK3DVECTOR(-LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT);
            Light[i].BoxMax = BK3DVECTOR(LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT);
        }
}

void BK3DPOLYGONOBJECT::SetShadowState(uint8_t state, float faderval)
{
    BKASSERT_TEXT(DoInShadowTests == 0, "DoInShadowTests == 0");
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    BKASSERT_TEXT(faderval >= 0.0f && faderval <= 1.0f, "faderval >= 0.0 && faderval <= 1.0");
    InShadow = state;
    ShadowFader = faderval;
}

// Moves the fader toward 1 while in shadow and toward 0 otherwise, at SHADOW_FADE_SPEED per
// second. Either end is reached in at most 1/SHADOW_FADE_SPEED seconds and is then held.
void BK3DPOLYGONOBJECT::MoveShadowFader(float seconds)
{
    if (InShadow)
        ShadowFader = std::min(1.0f, ShadowFader + SHADOW_FADE_SPEED * seconds);
    else
        ShadowFader = std::max(0.0f, ShadowFader - SHADOW_FADE_SPEED * seconds);
}
