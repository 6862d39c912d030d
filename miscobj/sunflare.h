#pragma once
// SUNFLARE: the sun's corona sprite and lens flare, a world object without
// geometry that stays one unit from the camera towards the sun. It takes the
// sun's direction, colour and size factors once, at construction, from the
// time of day's sun-flare set-up (colour 0: the time of day has no sun flare).
// Each frame it is drawn it fades in while the sun is free and out while a
// static world object stands between the camera and the sun.

#include <cstdint>

#include "object.h"

constexpr const char* CLASSNAME_SUNFLARE = "SUNFLARE";
constexpr float SUNFLARE_FADE_SPEED = 4.0f;        // intensity per second of frame time
constexpr float SUNFLARE_MAX_TEST_RANGE = 400.0f;  // longest blocking segment
constexpr float SUNFLARE_BOX_HALF = 0.5f;
constexpr float SUNFLARE_RADIUS = 0.7f;

class SUNFLARE : public BK3DOBJECT {
public:
    explicit SUNFLARE(const char* name);

    void TimeStep(float dt) override;
    void Render() override;
    // The flare is placed by its time step alone.
    void SetPosition(const BK3DVECTOR&) override {}
    void SetPositionXYZ(float, float, float) override {}
    void Move(float, float, float) override {}
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}
    void UpdateBoundingBox() override;

    // Moves Fade towards 1 while the sun is free, towards 0 while blocked.
    void UpdateFade();

    BK3DVECTOR SunDirection{0, 1, 0};  // unit vector from the camera towards the sun
    uint32_t SunColor = 0;             // 0x00RRGGBB; 0: no sun flare
    float SizeX = 0;
    float SizeY = 0;
    float Fade = 0;
};
