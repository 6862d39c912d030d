// The sky box: a fixed box around the camera, textured from the ambience's
// sky picture and turned with the sun, drawn first in the frame. Its corners
// are placed in world space and go through the driver's transform with the
// frame's view and projection, so the device clips what lies behind the camera.

#include "engine.h"
#include "gametimer.h"
#include "handle.h"
#include "renderstates.h"
#include "rendrv/init.h"

namespace {

constexpr float SKYBOX_HALF_EXTENT = 10.0f;
constexpr float SKYBOX_TOP = SKYBOX_HALF_EXTENT * 0.5f;
constexpr float SKYBOX_BOTTOM = -0.2f;
constexpr uint32_t SKYBOX_VERTICES = 3 * NUM_SKYBOX_DRAWN;
constexpr uint32_t SKYBOX_LIT = 0xFFFFFFFF;

constexpr float SkyCorner[NUM_SKYBOX_CORNERS][3] = {
    {-SKYBOX_HALF_EXTENT, SKYBOX_BOTTOM, SKYBOX_HALF_EXTENT}, {SKYBOX_HALF_EXTENT, SKYBOX_BOTTOM, SKYBOX_HALF_EXTENT},
    {SKYBOX_HALF_EXTENT, SKYBOX_BOTTOM, -SKYBOX_HALF_EXTENT}, {-SKYBOX_HALF_EXTENT, SKYBOX_BOTTOM, -SKYBOX_HALF_EXTENT},
    {-SKYBOX_HALF_EXTENT, SKYBOX_TOP, SKYBOX_HALF_EXTENT},    {SKYBOX_HALF_EXTENT, SKYBOX_TOP, SKYBOX_HALF_EXTENT},
    {SKYBOX_HALF_EXTENT, SKYBOX_TOP, -SKYBOX_HALF_EXTENT},    {-SKYBOX_HALF_EXTENT, SKYBOX_TOP, -SKYBOX_HALF_EXTENT},
};

}  // namespace

void PolygonRenderer::RenderSkyBox()
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    SharedRenderStateBlock.ZEnable = 0;
    e.SetZWriteEnable(0);
    BK3DMATRIX identity;
    ToDriverMatrix(SharedRenderStateBlock.World, identity);
    MatrixCopy(SharedRenderStateBlock.View, DriverViewMatrix);
    MatrixCopy(SharedRenderStateBlock.Projection, DriverProjectionMatrix);
    e.SetRenderStates(0, e.SkyTexture, 1, 0);
    const BK3DVECTOR camera = e.Camera.GetInterpolatedCameraPosition(GameTimer ? GameTimer->GetTimerBlend() : 1.0f);
    const bool turn = !IsIdentityMatrix(e.SunRotation);
    for (int i = 0; i < NUM_SKYBOX_CORNERS; ++i) {
        BK3DVECTOR p(SkyCorner[i][0], SkyCorner[i][1], SkyCorner[i][2]);
        if (turn)
            MatrixTransformPoint(e.SunRotation, p);
        SkyBoxCorners[i].x = p.x + camera.x;
        SkyBoxCorners[i].y = p.y + camera.y;
        SkyBoxCorners[i].z = p.z + camera.z;
    }
    // The buffer is made when the sky is first drawn and refilled every frame.
    if (!SkyBoxBuffer)
        SkyBoxBuffer = RenderDriver->CreateBuffer(SKYBOX_VERTICES, 0);
    BATCHVERTEX* out = SkyBoxBuffer ? SkyBoxBuffer->LockVertices(0, SKYBOX_VERTICES) : nullptr;
    if (out) {
        for (int t = 0; t < NUM_SKYBOX_DRAWN; ++t) {
            const BK3DPOLYGON& p = e.SkyBoxPolygons[t];
            const int16_t index[3] = {p.P1, p.P2, p.P3};
            const float u[3] = {p.U1, p.U2, p.U3}, v[3] = {p.V1, p.V2, p.V3};
            const uint32_t color[3] = {p.Color1, p.Color2, p.Color3};
            for (int k = 0; k < 3; ++k) {
                const BK3DVERTEX& c = SkyBoxCorners[index[k]];
                *out++ = BATCHVERTEX{c.x, c.y, c.z, 0, 0, 0, color[k], SKYBOX_LIT, u[k], v[k], {0, 0}};
            }
        }
        SkyBoxBuffer->UnlockVertices();
        SkyBoxBuffer->SetDrawRange(0, static_cast<int32_t>(SKYBOX_VERTICES), DRAWRANGE_VERTICES);
        CommitRenderStateBlock();
        SkyBoxBuffer->DrawBuffer();
    }
    SharedRenderStateBlock.ZWriteEnable = 1;
    SharedRenderStateBlock.ZEnable = 1;
}
