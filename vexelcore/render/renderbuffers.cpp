// The presets of the renderer's buffers at device start: render-state
// defaults, the alpha cache's switch, the particle quads' texture
// coordinates and the sky-box triangle table.

#include "engine.h"
#include "shadinginfo.h"

namespace {

struct SKYCORNER {
    int16_t corner;
    float u, v;
};

// Four sides (z = +10, z = -10, x = -10, x = +10), the top, then the bottom
// pair, which stays in the table but is not drawn. Each region of the atlas
// is inset by 0.002.
constexpr SKYCORNER SkyTable[NUM_SKYBOX_POLYGONS][3] = {
    {{1, 0.498f, 0.748f}, {0, 0.002f, 0.748f}, {5, 0.498f, 0.502f}},
    {{5, 0.498f, 0.502f}, {0, 0.002f, 0.748f}, {4, 0.002f, 0.502f}},
    {{3, 0.498f, 0.998f}, {2, 0.002f, 0.998f}, {7, 0.498f, 0.752f}},
    {{7, 0.498f, 0.752f}, {2, 0.002f, 0.998f}, {6, 0.002f, 0.752f}},
    {{0, 0.998f, 0.998f}, {3, 0.502f, 0.998f}, {4, 0.998f, 0.752f}},
    {{4, 0.998f, 0.752f}, {3, 0.502f, 0.998f}, {7, 0.502f, 0.752f}},
    {{2, 0.998f, 0.748f}, {1, 0.502f, 0.748f}, {6, 0.998f, 0.502f}},
    {{6, 0.998f, 0.502f}, {1, 0.502f, 0.748f}, {5, 0.502f, 0.502f}},
    {{7, 0.002f, 0.002f}, {6, 0.498f, 0.002f}, {5, 0.498f, 0.498f}},
    {{7, 0.002f, 0.002f}, {5, 0.498f, 0.498f}, {4, 0.002f, 0.498f}},
    {{0, 0.502f, 0.002f}, {1, 0.502f, 0.248f}, {2, 0.748f, 0.248f}},
    {{0, 0.502f, 0.002f}, {2, 0.748f, 0.248f}, {3, 0.748f, 0.002f}},
};

constexpr float QuadU[6] = {0, 1, 1, 0, 1, 0};
constexpr float QuadV[6] = {0, 0, 1, 0, 1, 1};

}  // namespace

void PolygonRenderer::InitPolygonRenderBuffers()
{
    RenderEngine& e = Engine();
    e.CurrentShaderType = SHADER_DIFFUSE;
    SHADERPASS& pass = e.CurrentPass;
    pass.Blending = 0;
    pass.AlphaTest = 0;
    pass.SrcBlend = BLEND_ONE;
    pass.DestBlend = BLEND_ZERO;
    pass.StageCount = 1;
    for (int i = 0; i < PASS_STAGES; ++i) {
        PASSSTAGE& s = pass.Stage[i];
        s.Texture = 0;
        s.Frame = 1;
        s.ColorArg1 = TA_TEXTURE;
        s.ColorArg2 = TA_DIFFUSE;
        s.AlphaOp = TOP_DISABLE;
        s.AlphaArg1 = TA_TEXTURE;
        s.ColorOp = i == 0 ? TOP_MODULATE : TOP_DISABLE;
    }
    e.CurrentPassIndex = 0;
    for (float& p : e.CurrentShaderParams)
        p = 1.0f;
    e.FogDistance = 500.0f;
    AlphaCacheDrawing = 0;
    AlphaCacheDrawn = 0;
    e.SetEnvironmentReflection(SHADER_ENVMAP, 3.0f, 0.25f, 1.0f);
    for (int q = 0; q < MAX_PARTICLES_PER_CALL; ++q)
        for (int k = 0; k < 6; ++k) {
            SCREENVERTEX& v = ParticleQuads[6 * q + k];
            v.u = QuadU[k];
            v.v = QuadV[k];
            v.Specular = SCREEN_SPECULAR;
        }
    for (int t = 0; t < NUM_SKYBOX_POLYGONS; ++t) {
        BK3DPOLYGON& p = e.SkyBoxPolygons[t];
        const SKYCORNER* c = SkyTable[t];
        p.P1 = c[0].corner, p.U1 = c[0].u, p.V1 = c[0].v;
        p.P2 = c[1].corner, p.U2 = c[1].u, p.V2 = c[1].v;
        p.P3 = c[2].corner, p.U3 = c[2].u, p.V3 = c[2].v;
        SetPolygonColor(p, 0xFFFFFF);
    }
    e.DefaultColor = 0xFFFFFF;
}
