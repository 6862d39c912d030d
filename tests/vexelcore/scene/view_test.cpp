// View set-up for a fixed camera against hand-computed matrices, vertex
// projection and the view-cone test as tables, depth range and fog.

#include <gtest/gtest.h>

#include <cmath>

#include "engine.h"

namespace {

// cot(45 degrees) as the engine computes it for a field of view of 64.
const float COT = 1.0f / std::tan(64 * 0.5f * ANGLE_TO_RADIANS);
// M10 and M14 are the projection's z scale and z offset for near 0.1 and far 1000: far / (far -
// near) and -near · far / (far - near).
const float M10 = 1000.0f / 999.9f;
const float M14 = -0.1f * 1000.0f / 999.9f;

class ViewTest : public testing::Test {
protected:
    ViewTest()
    {
        // Default options, field of view 64 and a camera at z = -10 looking along +z, stored with
        // StoreCameraSnapshot, as each test does after changing the camera.
        engine.SetDefaultRenderOptions();
        engine.Camera.SetCameraFov(64);
        engine.Camera.SetCameraPositionXYZ(0, 0, -10);
        engine.Camera.StoreCameraSnapshot();
    }
    void ExpectMatrix(const float* m, const float (&expected)[16])
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(m[i], expected[i], 1e-3) << "element " << i;
    }
    RenderEngine engine{nullptr, 0, "test", STARTUP_NORMAL};
};

TEST_F(ViewTest, MatricesOfAFixedCamera)
{
    engine.SetupView();
    // The view matrix scales x by 0.85 and moves the camera's 10 units into z; the screen product
    // maps onto 640 x 480 about (320, 240) with y flipped, so the last row holds 320 · 10 = 3200
    // and 240 · 10 = 2400.
    ExpectMatrix(engine.ViewMatrix, {0.85f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1});
    ExpectMatrix(engine.ProjectionMatrix, {COT, 0, 0, 0, 0, COT, 0, 0, 0, 0, M10, 1, 0, 0, M14, 0});
    ExpectMatrix(engine.ViewProjScreen,
                 {0.85f * 320 * COT, 0, 0, 0, 0, -240 * COT, 0, 0, 320, 240, M10, 1, 3200, 2400, 10 * M10 + M14, 10});
    ExpectMatrix(engine.ScreenMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ExpectMatrix(DriverViewMatrix, {0.85f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1});
    ExpectMatrix(DriverProjectionMatrix, {COT, 0, 0, 0, 0, COT, 0, 0, 0, 0, M10, 1, 0, 0, M14, 0});
}

TEST_F(ViewTest, ProjectionCentreAndWideScreen)
{
    // At 1024 x 768 in wide format the x scale becomes 0.85 / 1.1875.
    engine.CurrVMode->Width = 1024;
    engine.CurrVMode->Height = 768;
    engine.SetScreenFormat(SCREEN_WIDE);
    engine.SetViewCentre(160, 120);
    engine.SetupView();
    EXPECT_NEAR(engine.ViewMatrix[0], 0.85f / 1.1875f, 1e-6);
    // The screen mapping puts the centre at (160 * 1024/640, 120 * 768/480) pixels.
    EXPECT_NEAR(engine.ViewProjScreen[8], 256, 1e-3);
    EXPECT_NEAR(engine.ViewProjScreen[9], 192, 1e-3);
    // ... and the driver's projection moves it to clip x = -0.5, y = 0.5.
    EXPECT_NEAR(engine.ScreenMatrix[12], -0.5f, 1e-6);
    EXPECT_NEAR(engine.ScreenMatrix[13], 0.5f, 1e-6);
    // The driver's projection carries the same offset as ScreenMatrix.
    EXPECT_NEAR(DriverProjectionMatrix[8], -0.5f, 1e-6);
    EXPECT_NEAR(DriverProjectionMatrix[9], 0.5f, 1e-6);
}

TEST_F(ViewTest, FarPlaneFollowsViewRangeUpToTheDepthLimit)
{
    struct Case {
        float viewRange, farZ;
    } cases[] = {{900, 1000}, {700, 900}, {800, 1000}};
    for (const Case& c : cases) {
        engine.SetViewRange(c.viewRange);
        engine.SetupView();
        EXPECT_FLOAT_EQ(engine.ProjectionMatrix[10], c.farZ / (c.farZ - 0.1f)) << c.viewRange;
    }
    // A lower depth limit moves the far plane to 500; a range of (0, 0) falls back to (0.3, 1000).
    engine.SetDepthRange(0, 500);
    EXPECT_EQ(engine.DepthRange[0], 0);
    EXPECT_EQ(engine.DepthRange[1], 500);
    engine.SetupView();
    EXPECT_FLOAT_EQ(engine.ProjectionMatrix[10], 500 / 499.9f);
    engine.SetDepthRange(0, 0);
    EXPECT_FLOAT_EQ(engine.DepthRange[0], 0.3f);
    EXPECT_EQ(engine.DepthRange[1], 1000);
}

TEST_F(ViewTest, VertexProjection)
{
    // Screen depth is M10 + M14 / z for view depth z; world z 0 lies 10 in front of the camera and
    // world z 90 lies 100.
    float depth10 = M10 + M14 / 10, depth100 = M10 + M14 / 100;
    struct Case {
        float x, y, z;
        float sx, sy, sz, rhw;
    } cases[] = {
        {0, 0, 0, 320, 240, depth10, 0.1f},
        {1, 0, 0, 320 + 0.085f * 320 * COT, 240, depth10, 0.1f},
        {0, 1, 0, 320, 240 - 0.1f * 240 * COT, depth10, 0.1f},
        {0, 0, 90, 320, 240, depth100, 0.01f},
        {-10, -10, 10, 320 - 0.85f * 0.5f * 320 * COT, 240 + 0.5f * 240 * COT, M10 + M14 / 20, 0.05f},
    };
    engine.SetupView();
    // For x = 1 at depth 10: 0.85 / 10 = 0.085 of the half width 320, times COT; y = 1 gives 0.1
    // of the half height 240.
    for (const Case& c : cases) {
        BK3DVERTEX in{};
        in.x = c.x, in.y = c.y, in.z = c.z;
        Vertex3D out{};
        engine.ProjectVertices(1, &in, &out, nullptr);
        EXPECT_NEAR(out.x, c.sx, 1e-3) << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(out.y, c.sy, 1e-3);
        EXPECT_NEAR(out.z, c.sz, 1e-5);
        EXPECT_NEAR(out.rhw, c.rhw, 1e-6);
    }
    // Through an object matrix: the object moved one unit along x.
    BK3DMATRIX object;
    object[12] = 1;
    BK3DVERTEX in{};
    Vertex3D out[2]{};
    BK3DVERTEX two[2] = {in, in};
    // out[1] is the zero vertex moved to (1, 0, 0), so it projects like the x = 1 case above.
    engine.ProjectVertices(2, two, out, object);
    EXPECT_NEAR(out[1].x, 320 + 0.085f * 320 * COT, 1e-3);
    EXPECT_EQ(out[0].Diffuse, 0u);  // only x, y, z and 1/w are written
}

TEST_F(ViewTest, TurnedCameraLooksAlongMinusX)
{
    engine.Camera.SetCameraPositionXYZ(0, 0, 0);
    // Yaw 64 turns the camera a quarter: (-10, 0, 0) lies 10 ahead and projects to the centre, and
    // (10, 0, 0) lies behind it.
    engine.Camera.SetCameraAngles(0, 64, 0);
    engine.Camera.StoreCameraSnapshot();
    engine.SetupView();
    BK3DVECTOR in[4] = {{-10, 0, 0}, {-10, 0, 1}, {-10, 1, 0}, {10, 0, 0}};
    Vertex3D out[4];
    engine.ProjectFourPoints(in, out, nullptr);
    EXPECT_NEAR(out[0].x, 320, 1e-3);
    EXPECT_NEAR(out[0].y, 240, 1e-3);
    EXPECT_NEAR(out[1].x, 320 + 0.085f * 320 * COT, 1e-3);  // +z is to the right
    EXPECT_NEAR(out[2].y, 240 - 0.1f * 240 * COT, 1e-3);
    EXPECT_LT(out[3].rhw, 0);  // behind the camera
}

TEST_F(ViewTest, PitchAndRollTurnTheView)
{
    struct Case {
        float ax, az;
        BK3DVECTOR point;
        float sx, sy;
    } cases[] = {
        {64, 0, {0, 10, 0}, 320, 240},                // looking straight up
        {64, 0, {0, 10, 1}, 320, 240 + 24 * COT},     // +z is then at the bottom
        {0, 64, {1, 0, 10}, 320, 240 - 24 * COT},     // rolled: +x is up
        {0, 64, {0, 1, 10}, 320 - 27.2f * COT, 240},  // ... and +y to the left
    };
    for (const Case& c : cases) {
        engine.Camera.SetCameraPositionXYZ(0, 0, 0);
        // A point 10 ahead and 1 off projects 0.1 of the half height, 24 · COT, or 0.1 · 0.85 ·
        // 320 = 27.2 · COT horizontally.
        engine.Camera.SetCameraAngles(c.ax, 0, c.az);
        engine.Camera.StoreCameraSnapshot();
        engine.SetupView();
        BK3DVECTOR in[4] = {c.point, c.point, c.point, c.point};
        Vertex3D out[4];
        engine.ProjectFourPoints(in, out, nullptr);
        EXPECT_NEAR(out[0].x, c.sx, 1e-3) << c.ax << " " << c.az;
        EXPECT_NEAR(out[0].y, c.sy, 1e-3) << c.ax << " " << c.az;
    }
}

TEST_F(ViewTest, SphereVisibility)
{
    engine.Camera.SetCameraFov(54);
    engine.Camera.StoreCameraSnapshot();
    // IsSphereVisible takes the squared distance from the caller; the far test is strict, so 801 ·
    // 801 culls and one less passes, and 2 means visible, 0 not.
    SetViewConeFromCamera(engine.Camera);
    struct Case {
        BK3DVECTOR centre;
        float radius, distSq;
        uint8_t expected;
    } cases[] = {
        {{0, 0, 0}, 1, 100, 2},
        {{0, 0, 790}, 1, 801 * 801, 0},  // exactly at view range + radius
        {{0, 0, 790}, 1, 801 * 801 - 1, 2},
        {{0, 0, -20}, 1, 100, 0},       // behind
        {{0, 0, -10.5f}, 1, 0.25f, 2},  // behind the eye, but the sphere reaches in
        {{100, 0, -9}, 1, 10000, 0},    // far to the side
        {{5, 0, 0}, 1, 25, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine.IsSphereVisible(c.centre, c.radius, &c.distSq, 0), c.expected)
            << c.centre.x << "," << c.centre.z;
}

TEST_F(ViewTest, FarDistanceAndFog)
{
    // The fog distance is not proportional to the far distance: 500 gives 610 and 1000 gives 910.
    engine.SetFarDistance(BK3DVECTOR(0, 0, 0), 500);
    EXPECT_FLOAT_EQ(engine.FogDistance, 610);
    engine.SetFarDistance(BK3DVECTOR(0, 0, 0), 1000);
    EXPECT_FLOAT_EQ(engine.FogDistance, 910);

    // Before any fog amounts are set, SetupFog pushes start and end far out.
    engine.SetupFog();
    EXPECT_EQ(FogStart, 10000000.0f);
    EXPECT_EQ(FogEnd, 100000000.0f);
    EXPECT_EQ(FogColor, 0x96AAB4u);

    // The sun direction is the way sunlight travels. Looking away from the sun
    // (s = 0) the first fog alone; looking into it (s = 1) the second.
    engine.FogBlock.Amount1 = 0.5f;
    engine.FogBlock.Color1 = 0x102030;
    engine.FogBlock.Amount2 = 0.25f;
    engine.FogBlock.Color2 = 0xFFFFFF;
    const struct {
        float sunZ;
        float amount;
        uint32_t color;
    } cases[] = {{1, 0.5f, 0x102030u}, {-1, 0.25f, 0xFFFFFFu}};
    // The camera looks along +z, so a sun along +z is behind it (s = 0): fog end is 910 / 0.5 =
    // 1820 in the first colour; a sun along -z gives 910 / 0.25 = 3640 in the second, both gamma
    // corrected.
    for (const auto& c : cases) {
        engine.SunDirection = BK3DVECTOR(0, 0, c.sunZ);
        engine.SetupFog();
        EXPECT_EQ(FogStart, 1.0f) << c.sunZ;
        EXPECT_FLOAT_EQ(FogEnd, 910 / c.amount) << c.sunZ;
        EXPECT_EQ(FogColor, engine.GammaCorrectColor(c.color)) << c.sunZ;
    }
}

}  // namespace
