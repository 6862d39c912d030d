#pragma once
// BK3DVECTOR and BK3DPLANE: the engine's point, direction and plane records.
// y is up; angles are in 256ths of a full turn.

#include <cstdint>

#include "bkstring.h"

// The value of a full turn in radians as the engine uses it, and one angle unit.
constexpr float FULL_TURN_RADIANS = 6.283185f;
constexpr float ANGLE_TO_RADIANS = 0.02454369140625f;
constexpr float ANGLE_UNITS_PER_TURN = 256.0f;

// Distance within which a point counts as lying on a plane.
constexpr float PLANE_TOLERANCE = 0.001f;

struct BK3DVECTOR {
    float x, y, z;

    // Leaves the three values unset: callers always fill them.
    BK3DVECTOR() = default;
    BK3DVECTOR(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

// Two unit vectors u, v perpendicular to the unit direction d (v = d x u).
void OrthonormalBasis(const BK3DVECTOR& d, BK3DVECTOR& u, BK3DVECTOR& v);

// Intersection of the unbounded lines AB and CD in the x-z plane; out.y = 0.
void IntersectLinesXZ(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c, const BK3DVECTOR& d,
                      BK3DVECTOR& out);

// Heading of a unit vector in the x-z (x-y) plane in angle units, in (0, 256]:
// +z (+y) gives 256, +x 64.
float GetVectorAngleXZ(const BK3DVECTOR& v);
float GetVectorAngleXY(const BK3DVECTOR& v);

// The two points where the unbounded line AB meets the sphere; false (outputs
// untouched) when it misses.
bool LineSphereIntersection(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& centre, float radius,
                            BK3DVECTOR& p1, BK3DVECTOR& p2);

// "Vector <name>: x\ty\tz\n" to the log; nothing without a log.
void DumpVector(const BK3DVECTOR& v, const String& name);

// Point classification against a plane.
constexpr uint8_t PLANE_ON = 0;
constexpr uint8_t PLANE_BEHIND = 1;
constexpr uint8_t PLANE_INFRONT = 2;
constexpr uint8_t PLANE_SPANNING = 3;

// Unit normal (x, y, z) and distance d: a point p is on the plane when
// normal.p - d = 0, in front when positive.
struct BK3DPLANE {
    float x = 0, y = 0, z = 0, d = 0;

    void PlaneFromPoints(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c);
    float Distance(const BK3DVECTOR& p) const { return x * p.x + y * p.y + z * p.z - d; }
    uint8_t ClassifyPoint(const BK3DVECTOR& p) const;
    uint8_t ClassifyTriangle(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c) const;
    void TurnPlaneAwayFromPoint(const BK3DVECTOR& p);
    bool SegmentCrossesPlane(const BK3DVECTOR& a, const BK3DVECTOR& b, float& da, float& db) const;
    void PlaneCrossingPoint(const BK3DVECTOR& a, const BK3DVECTOR& b, BK3DVECTOR& p, float da, float db) const;
};
