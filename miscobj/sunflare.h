#pragma once
// SUNFLARE: the sun's lens flare, a world object without geometry. Once a
// frame, while the corona option is on and the sun has a colour, it queues the
// sun's corona and lens-flare chain (RenderCoronaSprite) at the camera's
// interpolated position plus the sun offset (the lighting's sun direction at
// SUNFLARE_DISTANCE).

#include "object.h"

constexpr float SUNFLARE_DISTANCE = 500.0f;
constexpr float SUNFLARE_INTENSITY = 1.0f;
constexpr float SUNFLARE_SIZE = 1.0f;
constexpr const char* CLASSNAME_SUNFLARE = "SUNFLARE";

class SUNFLARE : public BK3DOBJECT {
public:
    explicit SUNFLARE(const char* name);

    void Render() override;
    void SetPosition(const BK3DVECTOR& pos) override { Position = pos; }
    void SetPositionXYZ(float x, float y, float z) override { Position = BK3DVECTOR(x, y, z); }
    void Move(float dx, float dy, float dz) override
    {
        Position = BK3DVECTOR(Position.x + dx, Position.y + dy, Position.z + dz);
    }
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}
};
