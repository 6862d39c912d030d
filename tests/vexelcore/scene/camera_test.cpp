// The camera: angle wrapping, field of view and level-of-detail distances,
// look-at, snapshots with cuts, shakes and interpolation.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "camera.h"

namespace {

// Angles use 256 units per turn, so -10 wraps to 246, 300 wraps to 44 and 256 wraps to 0.
TEST(Camera, AnglesWrapIntoOneTurn)
{
    BK3DCAMERA cam;
    cam.SetCameraAngles(-10, 300, 256);
    EXPECT_EQ(cam.GetCameraAngleX(), 246);
    EXPECT_EQ(cam.GetCameraAngleY(), 44);
    EXPECT_EQ(cam.GetCameraAngleZ(), 0);
    // Setting one axis leaves the others alone, and -600 + 3 * 256 gives 168.
    cam.SetCameraAngleY(-600);
    EXPECT_EQ(cam.GetCameraAngleY(), 168);
    EXPECT_EQ(cam.GetCameraAngleX(), 246);

    // WrapAngle turns NaN and infinity into 0 and keeps a huge finite value as its fmod by 256. A
    // tiny negative value also goes to 0, because adding 256 to it would round to 256 in float,
    // and the result must stay in [0, 256).
    struct Case {
        float in, out;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 0},
                 {1e30f, std::fmod(1e30f, 256.0f)},
                 {-0.000001f, 0},
                 {255.5f, 255.5f}};
    for (const Case& c : cases) {
        float w = WrapAngle(c.in);
        EXPECT_GE(w, 0);
        EXPECT_LT(w, 256);
        EXPECT_FLOAT_EQ(w, c.out) << c.in;
    }
}

TEST(Camera, FieldOfViewAndLodDistances)
{
    BK3DCAMERA cam;
    EXPECT_EQ(cam.GetCameraFov(), 54);
    const float* lod = cam.GetLodDistances();
    // The LOD distances are stored squared, where 12321 is 111 squared. Each level scales that by
    // its own squared factor, for example 0.09 = 0.3 squared for level 0, 9 = 3 squared and 0.4225
    // = 0.65 squared.
    EXPECT_FLOAT_EQ(lod[0], 12321 * 0.09f);
    EXPECT_FLOAT_EQ(lod[3], 12321 * 9.0f);
    EXPECT_FLOAT_EQ(lod[7], 12321 * 0.4225f);
    EXPECT_NEAR(std::sqrt(lod[1]), 111, 0.5);

    struct Case {
        float in, stored;
    } cases[] = {{0, 64}, {128, 64}, {-5, 64}, {127.9f, 127.9f}, {30, 30}};
    for (const Case& c : cases) {
        cam.SetCameraFov(c.in);
        EXPECT_FLOAT_EQ(cam.GetCameraFov(), c.stored);
    }
}

TEST(Camera, LookAt)
{
    // The camera looks from the origin. For angle X, 64 is a quarter turn up and 192 a quarter
    // turn down. For angle Y, 0 is along +z, 64 along -x and 192 along +x. Straight up or down,
    // the yaw comes out as 192.
    struct Case {
        BK3DVECTOR target;
        float ax, ay;
    } cases[] = {
        {{0, 10, 0}, 64, 192},    // straight above
        {{0, -10, 0}, 192, 192},  // straight below
        {{0, 0, 5}, 0, 0},        // along +z
        {{-5, 0, 0}, 0, 64},      // along -x
        {{5, 0, 0}, 0, 192},      // along +x
        {{0, 5, 5}, 32, 0},       // 45 degrees up along +z
    };
    for (const Case& c : cases) {
        BK3DCAMERA cam;
        cam.CameraLookAt(c.target, nullptr);
        EXPECT_NEAR(cam.GetCameraAngleX(), c.ax, 1e-3);
        EXPECT_NEAR(cam.GetCameraAngleY(), c.ay, 1e-3);
        EXPECT_EQ(cam.GetCameraAngleZ(), 0);
        // The direction of the snapshot points at the target.
        cam.StoreCameraSnapshot();
        BK3DVECTOR d = cam.GetCameraDirection();
        float len = std::sqrt(c.target.x * c.target.x + c.target.y * c.target.y + c.target.z * c.target.z);
        EXPECT_NEAR(d.x, c.target.x / len, 1e-5);
        EXPECT_NEAR(d.y, c.target.y / len, 1e-5);
        EXPECT_NEAR(d.z, c.target.z / len, 1e-5);
    }
    BK3DCAMERA cam;
    BK3DVECTOR up(0, 1, 0);
    cam.CameraLookAt(BK3DVECTOR(0, 0, 5), &up);  // upright: no roll
    EXPECT_NEAR(cam.GetCameraAngleZ(), 0, 1e-3);
}

TEST(Camera, SnapshotsAndCuts)
{
    BK3DCAMERA cam;
    cam.SetCameraPositionXYZ(1, 2, 3);
    cam.StoreCameraSnapshot();
    cam.SetCameraPositionXYZ(5, 2, 3);
    cam.SetCameraAngleY(10);
    cam.StoreCameraSnapshot();
    EXPECT_EQ(cam.GetPreviousSnapshot().Position.x, 1);
    EXPECT_EQ(cam.GetCurrentSnapshot().Position.x, 5);
    // Interpolation runs from the previous snapshot to the current one. At 0.25, x goes from 1 to
    // 5 and gives 2. At 0.5, angle Y goes from 0 to 10 and gives 5.
    EXPECT_FLOAT_EQ(cam.GetInterpolatedCameraPosition(0.25f).x, 2);
    EXPECT_FLOAT_EQ(cam.GetInterpolatedAngleY(0.5f), 5);

    // While the cut flag is set, each stored snapshot fills both previous and current, so both end
    // at 7 rather than 9 and 7. This lasts until ClearCameraCut is called.
    cam.CameraCut();
    cam.SetCameraPositionXYZ(9, 9, 9);
    cam.StoreCameraSnapshot();
    cam.SetCameraPositionXYZ(7, 7, 7);
    cam.StoreCameraSnapshot();
    EXPECT_EQ(cam.GetPreviousSnapshot().Position.x, 7);
    EXPECT_EQ(cam.GetCurrentSnapshot().Position.x, 7);
    EXPECT_TRUE(cam.IsCameraCut());
    cam.ClearCameraCut();
    EXPECT_FALSE(cam.IsCameraCut());
}

TEST(Camera, AngleInterpolationUnwrapsOnlyUpwardJumps)
{
    BK3DCAMERA cam;
    cam.SetCameraAngleY(10);
    cam.StoreCameraSnapshot();
    cam.SetCameraAngleY(250);  // up by more than half a turn: the short way
    cam.StoreCameraSnapshot();
    EXPECT_FLOAT_EQ(cam.GetInterpolatedAngleY(0.5f), 2);  // 10 toward -6
    cam.SetCameraAngleY(5);                               // down by more than half a turn: the long way
    cam.StoreCameraSnapshot();
    // Going from 250 down to 5 is not unwrapped, so the halfway point is (250 + 5) / 2 = 127.5.
    EXPECT_FLOAT_EQ(cam.GetInterpolatedAngleY(0.5f), 127.5f);
}

TEST(Camera, ShakeKeepsLargest)
{
    BK3DCAMERA cam;
    // Strength and duration each keep the larger of the stored and the new value, separately: the
    // strength stays at 0.5 and the duration rises to 0.5.
    cam.ShakeCamera(0.5f, 0.1f);
    cam.ShakeCamera(0.2f, 0.5f);
    EXPECT_EQ(cam.GetShakeStrength(), 0.5f);
    EXPECT_EQ(cam.GetShakeDuration(), 0.5f);
    cam.ClearShake();
    EXPECT_EQ(cam.GetShakeStrength(), 0.0f);
}

TEST(Camera, PointInFront)
{
    BK3DCAMERA cam;
    cam.SetCameraAngleY(64);  // looks along -x
    // The front test uses the snapshot's direction, so the snapshot is stored before asking.
    cam.StoreCameraSnapshot();
    EXPECT_TRUE(cam.IsPointInFrontOfCamera(BK3DVECTOR(-1, 0, 0)));
    EXPECT_FALSE(cam.IsPointInFrontOfCamera(BK3DVECTOR(1, 0, 0)));
}

}  // namespace
