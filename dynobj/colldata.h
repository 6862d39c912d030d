#pragma once
// The collision records of a dynamic object: its candidate lists, the contacts
// of the current pass, its oriented collision box and the collision shape (the
// points and distinct edges of the model's collision mesh), and the working
// data of the triangle or candidate under test.

#include <cstdint>

#include "polyobj.h"
#include "vector.h"

class BK3DDYNAMICOBJECT;

constexpr int MAX_COLLCANDIDATES = 7;
constexpr int MAX_COLL = 32;

// Contact flags.
constexpr uint16_t CONTACT_OWNTEST = 0x1;
constexpr uint16_t CONTACT_STATIC = 3;
constexpr uint16_t CONTACT_LANDING_MASK = 0x1E0;

struct SINGLECOLLDATA {
    uint8_t IsDynamic = 0;
    BK3DOBJECT* Candidate = nullptr;
    BK3DMESH* Mesh = nullptr;
    uint16_t ContactFlags = 0;
    BK3DVECTOR Point;
    BK3DVECTOR PointVelocity;
    BK3DVECTOR ObjectVelocity;
    float CollVelocity = 0;
    float ResidualCollVelocity = 0;
    int16_t PolygonIndex = 0;
    BK3DVECTOR Normal;
    float Penetration = 0;
    BK3DVECTOR Tangent1, Tangent2;
    float TangentVelocity1 = 0, TangentVelocity2 = 0;
};

struct COLLSHAPELINESEG {
    uint8_t Zone = 0;
    int16_t P1 = 0, P2 = 0;
    int16_t Vertex1 = 0, Vertex2 = 0;
    BK3DVECTOR Min, Max;
};

struct DYNCOLLCANDIDATE {
    BK3DDYNAMICOBJECT* Object = nullptr;
    BK3DVECTOR Velocity;
    BK3DVECTOR Corners[BOX_CORNERS];
    BK3DVECTOR BoundsMin, BoundsMax;
    BK3DPLANE Planes[BOX_PLANES];
};

struct COLLDATA {
    int16_t NumStaticCandidates = 0;
    int16_t NumDynamicCandidates = 0;
    BK3DOBJECT* StaticCandidates[MAX_COLLCANDIDATES] = {};
    DYNCOLLCANDIDATE DynamicCandidates[MAX_COLLCANDIDATES];
    uint8_t DynamicCollisionsDone = 0;
    int16_t NumColl = 0;
    SINGLECOLLDATA Coll[MAX_COLL];
    int16_t MaxCollVelocityIndex = -1;
    float MaxCollVelocity = 0;
    BK3DVECTOR BoundsMin{0, 0, 0}, BoundsMax{0, 0, 0};
    BK3DVECTOR BoxCorners[BOX_CORNERS] = {};
    BK3DPLANE BoxPlanes[BOX_PLANES];
    BK3DVECTOR BoxCentre{0, 0, 0};
    float BoxExtent[3] = {0, 0, 0};
    BK3DVECTOR BoxAxes[3] = {};
    uint16_t NumCollShapeLineSegments = 0;
    BK3DVECTOR* CollShapePoints = nullptr;
    COLLSHAPELINESEG* CollShapeLineSeg = nullptr;
    uint8_t IsCollShapeReadyToUse = 0;
    BK3DVECTOR MaxCollPointLocal{0, 0, 0};
    float TimeSinceResponse = 0;
    float TimeSinceSound = 0;
    float TimeSinceImpact = 0;
    float TimeSinceDeformation = 0;
};

struct COLLTESTDATA {
    BK3DOBJECT* Candidate = nullptr;
    BK3DMESH* Mesh = nullptr;
    int16_t PolygonIndex = 0;
    const BK3DVECTOR* CandidateBoundsMin = nullptr;
    const BK3DVECTOR* CandidateBoundsMax = nullptr;
    const BK3DVECTOR* CandidateCorners = nullptr;
    BK3DPLANE* CandidatePlanes = nullptr;
    BK3DVECTOR Vertex[3];
    const BK3DVECTOR* PolygonNormal = nullptr;
    BK3DVECTOR TriMin, TriMax;
    BK3DPLANE TriPlanes[4];
    // Per contact of the pass that the box test made from corners alone: the
    // corners' sum weighted by their depths, the sum of the depths and the
    // distance of the triangle's plane. A later triangle in the same plane of
    // the same mesh adds its corners to that contact instead of making its own.
    BK3DVECTOR BoxCornerSum[MAX_COLL];
    float BoxCornerDepth[MAX_COLL] = {};
    float BoxPlaneDistance[MAX_COLL] = {};
};
