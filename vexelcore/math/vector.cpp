// Vector and plane operations that carry a decision of their own.

#include "vector.h"

#include <cmath>

void OrthonormalBasis(const BK3DVECTOR& d, BK3DVECTOR& u, BK3DVECTOR& v)
{
    // The branch follows the larger of |d.x| and |d.y|, so the square root is at least that
    // component and never 0 for a unit d; u is (z, 0, -x) or (0, -z, y) scaled, both perpendicular
    // to d. Example: d = (1, 0, 0) takes the first branch with k = 1, giving u = (0, 0, -1) and
    // then v = (0, 1, 0).
    if (std::fabs(d.x) > std::fabs(d.y)) {
        float k = 1.0f / std::sqrt(d.z * d.z + d.x * d.x);
        u = BK3DVECTOR(d.z * k, 0.0f, -d.x * k);
    } else {
        float k = 1.0f / std::sqrt(d.z * d.z + d.y * d.y);
        u = BK3DVECTOR(0.0f, -d.z * k, d.y * k);
    }
    // v = d x u, which is already unit length because d and u are perpendicular unit vectors.
    v = BK3DVECTOR(d.y * u.z - d.z * u.y, d.z * u.x - d.x * u.z, d.x * u.y - d.y * u.x);
}

void IntersectLinesXZ(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c, const BK3DVECTOR& d,
                      BK3DVECTOR& out)
{
    // t is the parameter along AB where it meets line CD, from 2D cross products in x-z. Example:
    // A (0,0,0), B (2,0,0), C (1,0,-1), D (1,0,1) give 2 / 4, so t = 0.5 and out = (1, 0, 0).
    float t = ((d.x - c.x) * (a.z - c.z) - (d.z - c.z) * (a.x - c.x)) /
              ((d.z - c.z) * (b.x - a.x) - (d.x - c.x) * (b.z - a.z));
    out = BK3DVECTOR(a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t);
}

// Heading from the first coordinate and the sign of the second.
static float HeadingAngle(float first, float second)
{
    // asin gives -64..64 units, and the sign of the second coordinate picks the half turn. For
    // example, +x (1, 0) gives 128 - 64 = 64, -z (0, -1) gives 128, and -x (-1, 0) gives 192.
    float a = std::asin(first) * ANGLE_UNITS_PER_TURN / FULL_TURN_RADIANS;
    if (first > 0)
        return second > 0 ? a : 128.0f - a;
    return second > 0 ? 256.0f + a : 128.0f - a;
}

float GetVectorAngleXZ(const BK3DVECTOR& v) { return HeadingAngle(v.x, v.z); }

float GetVectorAngleXY(const BK3DVECTOR& v) { return HeadingAngle(v.x, v.y); }

bool LineSphereIntersection(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& centre, float radius,
                            BK3DVECTOR& p1, BK3DVECTOR& p2)
{
    BK3DVECTOR d(b.x - a.x, b.y - a.y, b.z - a.z);
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // d is made unit length so that t1 and t2 are distances from a along the line.
    d = BK3DVECTOR(d.x / len, d.y / len, d.z / len);
    BK3DVECTOR m(a.x - centre.x, a.y - centre.y, a.z - centre.z);
    float bq = m.x * d.x + m.y * d.y + m.z * d.z;
    float q = m.x * m.x + m.y * m.y + m.z * m.z - radius * radius;
    // These are the roots of t^2 + 2 bq t + q = 0, with t1 <= t2, and a zero discriminant gives p1
    // == p2. Example: a (-5,0,0), b (5,0,0), centre at the origin and radius 1 give bq = -5, q =
    // 24 and disc = 1, so p1 = (-1,0,0) and p2 = (1,0,0).
    float disc = bq * bq - q;
    if (disc < 0)
        return false;
    float s = std::sqrt(disc);
    float t1 = -bq - s, t2 = s - bq;
    p1 = BK3DVECTOR(a.x + d.x * t1, a.y + d.y * t1, a.z + d.z * t1);
    p2 = BK3DVECTOR(a.x + d.x * t2, a.y + d.y * t2, a.z + d.z * t2);
    return true;
}

void BK3DPLANE::PlaneFromPoints(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c)
{
    BK3DVECTOR e1(b.x - a.x, b.y - a.y, b.z - a.z);
    BK3DVECTOR e2(c.x - a.x, c.y - a.y, c.z - a.z);
    // The normal is (b - a) x (c - a), so the winding order of the three points decides which side
    // is in front.
    BK3DVECTOR n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    x = n.x / len;
    y = n.y / len;
    z = n.z / len;
    // d is the normal dotted with a, so Distance(a) is 0.
    d = x * a.x + y * a.y + z * a.z;
}

uint8_t BK3DPLANE::ClassifyPoint(const BK3DVECTOR& p) const
{
    float s = Distance(p);
    if (s < -PLANE_TOLERANCE)
        return PLANE_BEHIND;
    if (s > PLANE_TOLERANCE)
        return PLANE_INFRONT;
    return PLANE_ON;
}

uint8_t BK3DPLANE::ClassifyTriangle(const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c) const
{
    // Only vertices behind the plane are counted, so vertices on the plane count as in front; the
    // result is never PLANE_ON. Example: two behind and one on gives PLANE_SPANNING.
    int behind =
        (ClassifyPoint(a) == PLANE_BEHIND) + (ClassifyPoint(b) == PLANE_BEHIND) + (ClassifyPoint(c) == PLANE_BEHIND);
    if (behind == 3)
        return PLANE_BEHIND;
    if (behind > 0)
        return PLANE_SPANNING;
    return PLANE_INFRONT;
}

void BK3DPLANE::TurnPlaneAwayFromPoint(const BK3DVECTOR& p)
{
    // A point within PLANE_TOLERANCE of the plane leaves it unchanged.
    if (ClassifyPoint(p) == PLANE_INFRONT) {
        x = -x;
        y = -y;
        z = -z;
        d = -d;
    }
}

bool BK3DPLANE::SegmentCrossesPlane(const BK3DVECTOR& a, const BK3DVECTOR& b, float& da, float& db) const
{
    da = Distance(a);
    db = Distance(b);
    // The raw distances are used with no tolerance, and an endpoint exactly on the plane counts as
    // a crossing; only both at 0 fails, through da != db.
    if (da < 0 && db < 0)
        return false;
    if (da > 0 && db > 0)
        return false;
    return da != db;
}

void BK3DPLANE::PlaneCrossingPoint(const BK3DVECTOR& a, const BK3DVECTOR& b, BK3DVECTOR& p, float da, float db) const
{
    // t = da / (da - db) is where the distance reaches 0, and it relies on da != db. Example: da =
    // 2 and db = -6 give t = 0.25.
    float t = -da / (db - da);
    p = BK3DVECTOR(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}
