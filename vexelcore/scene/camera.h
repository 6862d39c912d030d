#pragma once
// The camera: position, pitch (AngleX), heading (AngleY) and roll (AngleZ) in
// 256ths of a turn, the field of view with the level-of-detail distances it
// gives, and two snapshots between which each frame interpolates. With all
// angles 0 the camera looks along +z; a positive pitch looks up and a heading
// of 64 looks along -x.

#include <cstdint>

#include "matrix.h"
#include "vector.h"

constexpr int NUM_LOD_DISTANCES = 8;
constexpr float DEFAULT_CAMERA_FOV = 54.0f;
constexpr float FALLBACK_CAMERA_FOV = 64.0f;
constexpr float MAX_CAMERA_FOV = 128.0f;

struct CAMERASNAPSHOT {
    BK3DVECTOR Position;
    float AngleX, AngleY, AngleZ;
    float Fov;
};

// An angle wrapped into [0, 256); a value that is not finite counts as 0.
float WrapAngle(float angle);

class BK3DCAMERA {
public:
    BK3DCAMERA();

    void SetCameraPosition(const BK3DVECTOR& position) { Position = position; }
    void SetCameraPositionXYZ(float x, float y, float z) { Position = BK3DVECTOR(x, y, z); }
    void SetCameraAngles(float ax, float ay, float az);
    void SetCameraAngleX(float angle) { SetCameraAngles(angle, AngleY, AngleZ); }
    void SetCameraAngleY(float angle) { SetCameraAngles(AngleX, angle, AngleZ); }
    void SetCameraAngleZ(float angle) { SetCameraAngles(AngleX, AngleY, angle); }
    void CameraLookAt(const BK3DVECTOR& target, const BK3DVECTOR* up);
    void SetCameraFov(float fov);
    void StoreCameraSnapshot();

    BK3DVECTOR* GetCameraPosition() { return &Position; }
    const BK3DVECTOR* GetCameraPosition() const { return &Position; }
    BK3DVECTOR GetCameraDirection() const { return ViewDirection; }
    BK3DMATRIX* GetCameraHeadingMatrix() { return &HeadingMatrix; }
    float GetCameraFov() const { return Fov; }
    float GetCameraAngleX() const { return AngleX; }
    float GetCameraAngleY() const { return AngleY; }
    float GetCameraAngleZ() const { return AngleZ; }
    BK3DVECTOR GetCameraAngles() const { return BK3DVECTOR(AngleX, AngleY, AngleZ); }
    const float* GetLodDistances() const { return LodDistance; }
    bool IsPointInFrontOfCamera(const BK3DVECTOR& p) const;

    void CameraCut() { CutPending = 1; }
    void ClearCameraCut() { CutPending = 0; }
    bool IsCameraCut() const { return CutPending != 0; }

    void ShakeCamera(float strength, float duration);
    float GetShakeStrength() const { return ShakeStrength; }
    float GetShakeDuration() const { return ShakeDuration; }
    void ClearShake() { ShakeStrength = ShakeDuration = 0; }

    // Between the previous (t = 0) and the current (t = 1) snapshot.
    BK3DVECTOR GetInterpolatedCameraPosition(float t) const;
    float GetInterpolatedAngleX(float t) const;
    float GetInterpolatedAngleY(float t) const;
    float GetInterpolatedAngleZ(float t) const;
    float GetInterpolatedFov(float t) const;

    const CAMERASNAPSHOT& GetCurrentSnapshot() const { return CurrentSnapshot; }
    const CAMERASNAPSHOT& GetPreviousSnapshot() const { return PreviousSnapshot; }

private:
    BK3DVECTOR Position;
    BK3DVECTOR ViewDirection;
    BK3DMATRIX HeadingMatrix;
    float LodDistance[NUM_LOD_DISTANCES];
    float Fov;
    float AngleX, AngleY, AngleZ;
    uint8_t CutPending;
    float ShakeStrength, ShakeDuration;
    CAMERASNAPSHOT CurrentSnapshot;
    CAMERASNAPSHOT PreviousSnapshot;
};
