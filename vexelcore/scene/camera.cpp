// The camera: placement, look-at, field of view and the per-step snapshots.

#include "camera.h"

#include <cmath>

// Squared level-of-detail distances per unit of the field-of-view factor:
// big objects first, then all other polygon objects.
static const float LodDistanceFactors[NUM_LOD_DISTANCES] = {0.09f, 1.0f, 4.0f, 9.0f, 0.01f, 0.0625f, 0.16f, 0.4225f};

// Maps any finite angle into [0, ANGLE_UNITS_PER_TURN) by adding or subtracting whole turns;
// infinity or a value that is not a number gives 0.
float WrapAngle(float a)
{
    if (!std::isfinite(a))
        return 0.0f;
    // fmod keeps the sign, so the loop still lifts a negative remainder.
    if (std::fabs(a) >= 65536.0f)  // far out: the steps below would not reach the range
        a = std::fmod(a, ANGLE_UNITS_PER_TURN);
    do {
        if (a < 0)
            a += ANGLE_UNITS_PER_TURN;
        if (a >= ANGLE_UNITS_PER_TURN)
            a -= ANGLE_UNITS_PER_TURN;
    } while (a < 0 || a >= ANGLE_UNITS_PER_TURN);
    return a;
}

BK3DCAMERA::BK3DCAMERA()
    : Position(0, 0, 0), ViewDirection(0, 0, 1), AngleX(0), AngleY(0), AngleZ(0), CutPending(0), ShakeStrength(0),
      ShakeDuration(0)
{
    SetCameraFov(DEFAULT_CAMERA_FOV);
    // Equal snapshots make interpolation before the first StoreCameraSnapshot return the starting
    // state, without motion.
    CurrentSnapshot = PreviousSnapshot = CAMERASNAPSHOT{Position, 0, 0, 0, Fov};
}

void BK3DCAMERA::SetCameraAngles(float ax, float ay, float az)
{
    AngleX = WrapAngle(ax);
    AngleY = WrapAngle(ay);
    AngleZ = WrapAngle(az);
}

void BK3DCAMERA::SetCameraFov(float fov)
{
    if (!(fov > 0 && fov < MAX_CAMERA_FOV))  // also catches a value that is not a number
        fov = FALLBACK_CAMERA_FOV;
    Fov = fov;
    // A wider field of view gives shorter distances: fov 90 gives 2700 / 90 + 61 = 91, squared
    // 8281, so the entry with factor 1.0 is 8281.
    float k = 2700.0f / fov + 61.0f;
    k *= k;
    for (int i = 0; i < NUM_LOD_DISTANCES; ++i)
        LodDistance[i] = k * LodDistanceFactors[i];
}

// Rebuilds ViewDirection from pitch and heading, without roll, and leaves the heading rotation in
// HeadingMatrix. While CutPending is set, both snapshots take the new state, so interpolation does
// not sweep across a cut; it is not cleared here.
void BK3DCAMERA::StoreCameraSnapshot()
{
    BK3DMATRIX pitch;
    MatrixRotationX(pitch, -AngleX);
    MatrixRotationY(HeadingMatrix, -AngleY);
    BK3DVECTOR dir(0, 0, 1);
    MatrixTransformPoint(pitch, dir);
    MatrixTransformPoint(HeadingMatrix, dir);
    ViewDirection = dir;

    CAMERASNAPSHOT now{Position, AngleX, AngleY, AngleZ, Fov};
    if (CutPending == 0)
        PreviousSnapshot = CurrentSnapshot;
    else
        PreviousSnapshot = now;
    CurrentSnapshot = now;
}

// Heading comes from atan2 of the horizontal direction, shifted by 192 units, and pitch from rise
// over horizontal length. A target straight above or below, or at the camera's own position (d
// stays 0), takes the first branch. Roll is worked out only when up is given.
void BK3DCAMERA::CameraLookAt(const BK3DVECTOR& target, const BK3DVECTOR* up)
{
    BK3DVECTOR d(target.x - Position.x, target.y - Position.y, target.z - Position.z);
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0)
        d = BK3DVECTOR(d.x / len, d.y / len, d.z / len);
    float h, p;
    if (d.x == 0.0f && d.z == 0.0f) {
        h = 0;
        p = d.y > 0 ? 64.0f : 192.0f;
    } else {
        if (d.x != 0.0f)
            h = std::atan2(d.z, d.x) * ANGLE_UNITS_PER_TURN / FULL_TURN_RADIANS;
        else
            h = d.z > 0 ? 64.0f : 192.0f;
        p = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * ANGLE_UNITS_PER_TURN / FULL_TURN_RADIANS;
        if (h < 0)
            h += ANGLE_UNITS_PER_TURN;
        if (p < 0)
            p += ANGLE_UNITS_PER_TURN;
    }
    AngleY = WrapAngle(h + 192.0f);
    AngleX = WrapAngle(p);
    AngleZ = 0;
    if (!up)
        return;

    BK3DMATRIX rx, ry;
    MatrixRotationX(rx, -AngleX);
    MatrixRotationY(ry, -AngleY);
    BK3DVECTOR u(0, 1, 0);
    MatrixTransformPoint(rx, u);
    MatrixTransformPoint(ry, u);
    float c = u.x * up->x + u.y * up->y + u.z * up->z;
    // Clamped so that rounding cannot push acos outside its domain.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    float roll = std::acos(c) * ANGLE_UNITS_PER_TURN / FULL_TURN_RADIANS;
    BK3DPLANE side;
    side.PlaneFromPoints(BK3DVECTOR(Position.x, 0, Position.z), BK3DVECTOR(Position.x, 10, Position.z),
                         BK3DVECTOR(target.x, 0, target.z));
    BK3DVECTOR tip(Position.x + up->x, Position.y + up->y, Position.z + up->z);
    // Which side of the vertical plane through camera and target the up tip lies on gives the
    // roll's sign.
    if (side.Distance(tip) < 0)
        roll = -roll;
    AngleZ = WrapAngle(roll);
}

bool BK3DCAMERA::IsPointInFrontOfCamera(const BK3DVECTOR& p) const
{
    // A point on the plane through the camera, across the view, is not in front.
    return (p.x - Position.x) * ViewDirection.x + (p.y - Position.y) * ViewDirection.y +
               (p.z - Position.z) * ViewDirection.z >
           0;
}

// Each is raised to the larger value on its own; a weaker or shorter shake lowers neither.
void BK3DCAMERA::ShakeCamera(float strength, float duration)
{
    if (strength > ShakeStrength)
        ShakeStrength = strength;
    if (duration > ShakeDuration)
        ShakeDuration = duration;
}

BK3DVECTOR BK3DCAMERA::GetInterpolatedCameraPosition(float t) const
{
    const BK3DVECTOR& a = PreviousSnapshot.Position;
    const BK3DVECTOR& c = CurrentSnapshot.Position;
    return BK3DVECTOR((1 - t) * a.x + t * c.x, (1 - t) * a.y + t * c.y, (1 - t) * a.z + t * c.z);
}

// Only a jump upward by more than half a turn is unwrapped.
static float InterpolateAngle(float a, float c, float t)
{
    // With a = 10 and c = 200, 138 < 200, so c is taken one turn lower and the blend runs down
    // through zero.
    if (a + 128.0f >= c)
        return (1 - t) * a + t * c;
    return (1 - t) * a + t * (c - ANGLE_UNITS_PER_TURN);
}

float BK3DCAMERA::GetInterpolatedAngleX(float t) const
{
    return InterpolateAngle(PreviousSnapshot.AngleX, CurrentSnapshot.AngleX, t);
}

float BK3DCAMERA::GetInterpolatedAngleY(float t) const
{
    return InterpolateAngle(PreviousSnapshot.AngleY, CurrentSnapshot.AngleY, t);
}

float BK3DCAMERA::GetInterpolatedAngleZ(float t) const
{
    return InterpolateAngle(PreviousSnapshot.AngleZ, CurrentSnapshot.AngleZ, t);
}

float BK3DCAMERA::GetInterpolatedFov(float t) const { return (1 - t) * PreviousSnapshot.Fov + t * CurrentSnapshot.Fov; }
