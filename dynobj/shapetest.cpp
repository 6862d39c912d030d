// Static collision of an object with a collision shape: one contact for every
// shape edge that pierces the candidate triangle.
#include "dynobj.h"
#include "vecops.h"

namespace {

// Divides the crossing edge's endpoint distance to give the contact's penetration: a distance of
// 0.3 gives 0.1.
const float SHAPE_PENETRATION_DIVISOR = 3.0f;

inline float Distance(const BK3DPLANE& p, const BK3DVECTOR& v) { return p.x * v.x + p.y * v.y + p.z * v.z - p.d; }

}  // namespace

bool BK3DDYNAMICOBJECT::TestShapeAgainstPolygon()
{
    // A full contact list, or a triangle the box cannot reach this step, ends the test with false.
    if (CollData.NumColl == MAX_COLL)
        return false;
    if (!SeparatingAxisGate())
        return false;
    // The shape's points are prepared lazily, only while the ready flag is unset.
    if (!CollData.IsCollShapeReadyToUse)
        PrepareCollisionShape();
    const BK3DPLANE* planes = CollTest.TriPlanes;
    const BK3DVECTOR& lo = CollTest.TriMin;
    const BK3DVECTOR& hi = CollTest.TriMax;
    const BK3DVECTOR& normalN = *CollTest.PolygonNormal;
    const BK3DVECTOR n = VScale(normalN, -1.0f);
    const PHYSICSSTATE& s = *CurrState;
    for (int i = 0; i < CollData.NumCollShapeLineSegments; ++i) {
        const COLLSHAPELINESEG& seg = CollData.CollShapeLineSeg[i];
        if (!(seg.Min.x <= hi.x && seg.Max.x >= lo.x && seg.Min.y <= hi.y && seg.Max.y >= lo.y && seg.Min.z <= hi.z &&
              seg.Max.z >= lo.z))
            continue;
        const BK3DVECTOR& a = CollData.CollShapePoints[seg.P1];
        const BK3DVECTOR& b = CollData.CollShapePoints[seg.P2];
        float da, db;
        if (!planes[0].SegmentCrossesPlane(a, b, da, db))
            continue;
        BK3DVECTOR x;
        planes[0].PlaneCrossingPoint(a, b, x, da, db);
        // The crossing point must lie on the non-negative side of all three edge planes, which
        // means within the triangle.
        if (Distance(planes[1], x) < 0 || Distance(planes[2], x) < 0 || Distance(planes[3], x) < 0)
            continue;
        // Crossings behind the box centre, measured against the polygon normal, make no contact.
        if (VDot(VSub(x, CollData.BoxCentre), normalN) < 0)
            continue;
        const BK3DVECTOR pointVelocity = VAdd(s.Velocity, VCross(VSub(x, s.Position), s.AngularVelocity));
        // Closing is the full point velocity along the polygon normal, without the material Bounce
        // factor that the box test applies.
        const float closing = VDot(pointVelocity, n) * -1.0f;
        const float penetration = (da >= 0 ? da : db) / SHAPE_PENETRATION_DIVISOR;
        AddCollision(0, CollTest.Candidate, CollTest.Mesh, CollTest.PolygonIndex, CONTACT_STATIC, &x, &pointVelocity,
                     &s.Velocity, closing, &n, penetration);
    }
    // True means the triangle was tested, whether or not any edge produced a contact.
    return true;
}
