#pragma once
// SCENERYBACKGROUND: the distant horizon around a track. A P3D horizon model
// chosen by scenery and time of day stays centred on the camera, is scaled to
// the frame's far distance and is drawn straight into the frame before every
// other object; a flat ground skirt of three rings around the track area is
// drawn before it, its outer edge raised to the camera's height.

#include "polyobj.h"

constexpr uint8_t SCENERY_GERMAN = 0;
constexpr uint8_t SCENERY_ALPS = 2;
constexpr const char* CLASSNAME_SCENERYBACKGROUND = "SCENERYBACKGROUND";
constexpr const char* DEFAULT_HORIZON_MODEL = "scene1_day.p3d";
constexpr const char* GROUND_TEXTURE = "colwhite.tga";
constexpr int GROUND_CORNERS = 16;
constexpr int GROUND_TRIANGLES = 18;
constexpr int GROUND_TRIANGLES_DRAWN = 16;
constexpr float GROUND_START_SIZE = 500.0f;
constexpr float BACKGROUND_BOX = 100000.0f;

class SCENERYBACKGROUND : public BK3DPOLYGONOBJECT {
public:
    SCENERYBACKGROUND(const char* name, uint8_t scenery, const String& ambience);
    ~SCENERYBACKGROUND() override;

    void TimeStep(float dt) override;
    void Render() override;
    void SetPosition(const BK3DVECTOR&) override {}
    void SetPositionXYZ(float, float, float) override {}
    void Move(float, float, float) override {}
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}
    void UpdateBoundingBox() override;

    void SetGroundSize(float width, float depth);
    // The horizon model file for a scenery and time of day (before the fallback).
    static String HorizonModelName(uint8_t scenery, const String& ambience);

    uint8_t Scenery = 0;
    BK3DVECTOR GroundCentre{GROUND_START_SIZE / 2, 0, -GROUND_START_SIZE / 2};
    float GroundSizeX = GROUND_START_SIZE;
    float GroundSizeZ = GROUND_START_SIZE;
    BK3DVERTEX GroundVertex[GROUND_CORNERS] = {};
    Vertex3D GroundScreenVertex[GROUND_CORNERS] = {};
    BK3DPOLYGON GroundPolygon[GROUND_TRIANGLES];
    uint16_t TrackGroundTexID = 0;

private:
    void RenderGround();
    void RenderHorizon();
};
