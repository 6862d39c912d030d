#pragma once
// TRACKBOUNDARY: a small object that knows the size of the track area and,
// every time step, places itself just in front of the camera with a tiny
// bounding box. It draws nothing.

#include "object.h"

constexpr const char* CLASSNAME_TRACKBOUNDARY = "TRACKBOUNDARY";
constexpr float TRACKBOUNDARY_START_HEIGHT = 20.0f;
constexpr float TRACKBOUNDARY_HALF_BOX = 0.5f;
constexpr float TRACKBOUNDARY_RADIUS = 0.7f;

class TRACKBOUNDARY : public BK3DOBJECT {
public:
    TRACKBOUNDARY(const char* name, float trkwidth, float trkheight);

    void TimeStep(float dt) override;
    void Render() override {}
    void SetPosition(const BK3DVECTOR&) override {}
    void SetPositionXYZ(float, float, float) override {}
    void Move(float, float, float) override {}
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}
    void UpdateBoundingBox() override;

    float TrkWidth = 0;
    float TrkHeight = 0;
};
