// The shader polygon batch through the OpenGL driver: a quad in front of the
// camera, drawn through each effect, shows its colour where its corners
// project and nowhere around; without the draw the place stays clear.

#include "picturefixture.h"

#include <algorithm>

#include "shadinginfo.h"

namespace {

constexpr uint32_t RED = 0xD02020, GREEN = 0x20D020, WHITE = 0xFFFFFF, BLACK = 0;
constexpr int TOLERANCE = 24;

// A 4 x 4 quad at depth 10 in front of a camera at the origin, both windings,
// normals along +z: the engine's normals point to the back of the side drawn,
// here away from the camera.
void FillQuad(DriverBuffer* buffer, uint32_t color = 0xFFFFFFFFu)
{
    const float c[4][2] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    const int order[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    BATCHVERTEX* v = buffer->LockVertices(0, 12);
    for (int i = 0; i < 12; ++i) {
        const int k = order[i];
        v[i] = BATCHVERTEX{
            c[k][0], c[k][1], 10, 0, 0, 1, color, 0xFFFFFFFFu, k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f,
            {0, 0}};
    }
    buffer->UnlockVertices();
}

}  // namespace

class PolygonBatchPicture : public PictureFixture {
protected:
    // The quad's screen box, from the frame's projection.
    PICTUREREGION QuadRegion()
    {
        BK3DVERTEX corners[2] = {};
        corners[0].x = -2, corners[0].y = 2, corners[0].z = 10;
        corners[1].x = 2, corners[1].y = -2, corners[1].z = 10;
        Vertex3D out[2];
        e->ProjectVertices(2, corners, out, nullptr);
        return {static_cast<int>(std::min(out[0].x, out[1].x)), static_cast<int>(std::min(out[0].y, out[1].y)),
                static_cast<int>(std::max(out[0].x, out[1].x)), static_cast<int>(std::max(out[0].y, out[1].y))};
    }
};

TEST_F(PolygonBatchPicture, EveryEffectDrawsTheQuadWhereItProjects)
{
    e = Start();
    e->Camera.SetCameraPositionXYZ(0, 0, 0);
    e->Camera.StoreCameraSnapshot();
    const uint16_t red = SolidTexture("red", RED), green = SolidTexture("green", GREEN);
    const uint16_t white = SolidTexture("white", WHITE), black = SolidTexture("black", BLACK);
    DriverBuffer* buffer = RenderDriver->CreateBuffer(12, 0);
    FillQuad(buffer);
    BK3DMATRIX identity;

    struct Case {
        const char* name;
        int32_t type;
        uint16_t texture;
        float sunState;
        uint32_t expected;
        void (*prepare)(SHADERTEXTURE& entry, uint16_t green, uint16_t white, uint16_t black);
    } cases[] = {
        {"diffuse static", SHADER_DIFFUSE, red, -1.0f, RED, nullptr},
        {"specular static, black gloss", SHADER_SPECULARVERTEX, red, -1.0f, RED,
         [](SHADERTEXTURE& t, uint16_t, uint16_t, uint16_t black) { t.Stage[1].Stage[0].Texture = black; }},
        // Full reflection strength: the environment map's colour.
        {"environment map", SHADER_ENVMAP, red, -1.0f, GREEN,
         [](SHADERTEXTURE& t, uint16_t green, uint16_t, uint16_t) {
             t.Stage[0].Stage[1].Texture = green;
             t.ShaderParam[0] = t.ShaderParam[1] = t.ShaderParam[2] = 1.0f;
         }},
        {"chrome", SHADER_CHROME, red, -1.0f, GREEN,
         [](SHADERTEXTURE& t, uint16_t green, uint16_t, uint16_t) {
             t.Stage[0].Stage[1].Texture = green;
             t.ShaderParam[0] = 1.0f;
         }},
        // A white picture under a green sun map.
        {"projector", SHADER_PROJECTOR, white, 1.0f, GREEN,
         [](SHADERTEXTURE& t, uint16_t green, uint16_t, uint16_t) {
             t.Stage[1].Stage[0].Texture = green;
             t.ShaderParam[0] = 1.0f;
         }},
    };
    const FRAMEPICTURE hidden = Frame(nullptr);
    for (const Case& c : cases) {
        SHADERTEXTURE& entry = e->GetTextureEntry(c.texture);
        const SHADERTEXTURE saved = entry;
        entry.ShaderType = c.type;
        if (c.prepare)
            c.prepare(entry, green, white, black);
        if (c.type == SHADER_PROJECTOR && !e->ProjectorEffect)
            continue;
        PICTUREREGION region;
        const FRAMEPICTURE shown = Frame([&] {
            region = QuadRegion();
            e->RenderPolygonBatch(buffer, c.texture, identity, c.sunState, 0, 0);
        });
        ExpectShownThenHidden(shown, hidden, region, c.expected, TOLERANCE, c.name);
        EXPECT_GT(region.Right - region.Left, 40) << c.name;
        entry = saved;
    }
    buffer->Release();
}

TEST_F(PolygonBatchPicture, TheLitQuadFacingTheSunIsBrighterThanTheOneFacingAway)
{
    e = Start();
    e->Camera.SetCameraPositionXYZ(0, 0, 0);
    e->Camera.StoreCameraSnapshot();
    const uint16_t white = SolidTexture("white", WHITE);
    DriverBuffer* buffer = RenderDriver->CreateBuffer(12, 0);
    // The sun travels along +z, into the quad's drawn side: fully lit; then
    // along -z: the quad shows only the ambient colour.
    struct Case {
        float sunZ;
        bool lit;
    } cases[] = {{1, true}, {-1, false}};
    int brightness[2] = {};
    for (int i = 0; i < 2; ++i) {
        FillQuad(buffer, 0);  // no baked colour: the effect's lighting alone
        e->SunDirection = BK3DVECTOR(0, 0, cases[i].sunZ);
        BK3DMATRIX identity;
        PICTUREREGION region;
        const FRAMEPICTURE shown = Frame([&] {
            region = QuadRegion();
            e->RenderPolygonBatch(buffer, white, identity, 1.0f, 0, 0);
        });
        const uint32_t centre = shown.At((region.Left + region.Right) / 2, (region.Top + region.Bottom) / 2);
        brightness[i] = static_cast<int>(((centre >> 16) & 0xFF) + ((centre >> 8) & 0xFF) + (centre & 0xFF));
        EXPECT_GT(brightness[i], 0) << i;
    }
    EXPECT_GT(brightness[0], brightness[1] + 60);
    buffer->Release();
}
