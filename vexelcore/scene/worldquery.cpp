// Segment queries against the world's polygons, and the object list dump.
#include <cmath>

#include "enginechecks.h"
#include "logfile.h"
#include "object.h"
#include "polyobj.h"
#include "vecops.h"
#include "world.h"

// Casts line segments against the polygons of world objects, reporting whether or where they hit,
// and dumps the world's object list to the log; AXIS_SEGMENT_LIMIT is the largest x or z direction
// component still treated as zero. Each query first calls InitLineQuery to fill a LINEQUERY with
// the segment, its box, direction, a plane containing it, the stop mode and an ignored object. It
// then passes objects to LineQueryObject directly, through the sector tree from sector 0 with
// LineQuerySector, or through the dynamic list with LineQueryDynamics. TestLineAgainstWorld,
// TestLineAgainstWorldIgnoring, TestLineAgainstObject and TestLineAgainstObjects use the member
// Query and stop at the first hit; the others fill a caller's LINEQUERY with the nearest hit.
constexpr float AXIS_SEGMENT_LIMIT = 0.01f;

namespace {

// A plane containing the segment: its horizontal perpendicular, or the plane
// z = Start.z for segments along x and vertical ones; segments along z use
// the plane x = Start.x.
BK3DPLANE SegmentPlaneOf(const BK3DVECTOR& start, const BK3DVECTOR& dir)
{
    BK3DPLANE p;
    // A component at or under the limit counts as zero, so dir = (0.005, 1, 0.3) has smallX true
    // and smallZ false and gets the plane x = Start.x.
    const bool smallX = std::fabs(dir.x) <= AXIS_SEGMENT_LIMIT, smallZ = std::fabs(dir.z) <= AXIS_SEGMENT_LIMIT;
    BK3DVECTOR n;
    // smallZ is tested first, so a vertical segment with both components small takes the z plane;
    // otherwise the horizontal direction is turned 90 degrees, e.g. dir (3,0,4) gives normal
    // (-0.8,0,0.6).
    if (smallZ)
        n = BK3DVECTOR(0, 0, 1);
    else if (smallX)
        n = BK3DVECTOR(1, 0, 0);
    else
        n = VNormalize(BK3DVECTOR(-dir.z, 0, dir.x));
    p.x = n.x, p.y = n.y, p.z = n.z;
    // d puts Start on the plane; End lies on it too because the normal is perpendicular to the
    // direction, up to the axis limit.
    p.d = VDot(n, start);
    return p;
}

// Whether the new hit lies farther from Start than the recorded one.
bool Farther(const BK3DVECTOR& start, const BK3DVECTOR& recorded, const BK3DVECTOR& hit)
{
    // Axes are compared in x, z, y order: the first axis on which the recorded hit differs from
    // Start fixes which way is away, and the new hit is farther only if it passes the recorded one
    // there. Example: Start.x 0, recorded.x 5, hit.x 7 gives true, while hit.x 5 gives false, so a
    // tie counts as not farther.
    const float s[3] = {start.x, start.z, start.y}, r[3] = {recorded.x, recorded.z, recorded.y},
                h[3] = {hit.x, hit.z, hit.y};
    for (int i = 0; i < 3; ++i) {
        if (r[i] > s[i])
            return h[i] > r[i];
        if (r[i] < s[i])
            return h[i] < r[i];
    }
    return false;
}

}  // namespace

// Tests whether point lies within the triangle abc, seen along the polygon normal: each plane
// contains one edge and the normal direction.
bool IsPointOverPolygon(const BK3DPOLYGON& poly, const BK3DVECTOR& a, const BK3DVECTOR& b, const BK3DVECTOR& c,
                        const BK3DVECTOR& point)
{
    const BK3DVECTOR& n = poly.Normal;
    BK3DPLANE p1, p2, p3;
    p1.PlaneFromPoints(a, VSub(a, n), b);
    p2.PlaneFromPoints(b, VSub(b, n), c);
    p3.PlaneFromPoints(c, VSub(a, n), a);
    // Distance zero passes, so points exactly on an edge count as inside.
    return p1.Distance(point) >= 0 && p2.Distance(point) >= 0 && p3.Distance(point) >= 0;
}

// Resets q for a new query and returns 0, which callers use as the root sector index.
int16_t BK3DWORLD::InitLineQuery(const BK3DVECTOR& start, const BK3DVECTOR& end, int8_t stop, int32_t meshKind,
                                 BK3DOBJECT* ignore, LINEQUERY& q) const
{
    // Axis-aligned box around the segment, used to reject objects and, for world-space meshes,
    // single polygons.
    q.BoxMin = BK3DVECTOR(std::fmin(start.x, end.x), std::fmin(start.y, end.y), std::fmin(start.z, end.z));
    q.BoxMax = BK3DVECTOR(std::fmax(start.x, end.x), std::fmax(start.y, end.y), std::fmax(start.z, end.z));
    q.StopAtFirstHit = stop;
    q.IgnoreObject = ignore;
    // A kind of 0 becomes 4, which LineQueryObject reads as only the tracing mesh; every kind is
    // also matched as bits of the mesh flags.
    q.MeshKind = meshKind == 0 ? 4 : meshKind;
    q.Hit = 0;
    q.Start = start;
    q.End = end;
    q.Direction = VSub(end, start);
    q.SegmentPlane = SegmentPlaneOf(start, q.Direction);
    // Only nearest-hit queries seed the result, so with no hit the caller sees HitPoint = End,
    // HitNormal pointing back along the segment and no object; HitMesh is not reset.
    if (!stop) {
        q.HitPoint = end;
        q.HitNormal = VScale(q.Direction, -1);
        q.HitObject = nullptr;
        q.HitPolygon = 0;
    }
    return 0;
}

// Updates q's hit fields from one object's polygons; objects whose bounds miss the segment box,
// that are not BK3DPOLYGONOBJECT, or that have no meshes are skipped.
void BK3DWORLD::LineQueryObject(BK3DOBJECT* obj, LINEQUERY& q) const
{
    if (!BoxesOverlap(obj->BoundsMin, obj->BoundsMax, q.BoxMin, q.BoxMax))
        return;
    auto* po = dynamic_cast<BK3DPOLYGONOBJECT*>(obj);
    if (!po || po->NumMeshes == 0)
        return;
    int first = 0, last = po->NumMeshes - 1;
    // Kind 4 limits the test to the mesh at TracingMeshIndex; a negative index asserts and then
    // skips the object.
    if (q.MeshKind == 4) {
        BKASSERT_TEXT(po->TracingMeshIndex != -1, "TracingMeshIndex != -1");
        if (po->TracingMeshIndex < 0)
            return;
        first = last = po->TracingMeshIndex;
    }
    // With AlwaysApplyTransforms set, vertices are used as world coordinates; otherwise the
    // segment is moved into each mesh's local space and hits are moved back.
    const bool world = po->AlwaysApplyTransforms != 0;
    for (int mi = first; mi <= last; ++mi) {
        BK3DMESH& mesh = po->Mesh[mi];
        // A mesh is tested only if its flags share a bit with MeshKind and it is marked for
        // tracing or is visible and not a sub-LOD.
        if (!(mesh.Flags & static_cast<uint32_t>(q.MeshKind)))
            continue;
        const bool drawn = (mesh.Flags & MESHFLAG_VISIBLE) && !(mesh.Flags & MESHFLAG_ISANYSUBLOD);
        if (!(mesh.Flags & MESHFLAG_TRACING) && !drawn)
            continue;
        BK3DVECTOR start = q.Start, end = q.End, dir = q.Direction;
        BK3DPLANE plane = q.SegmentPlane;
        if (!world) {
            start = VTransform(mesh.MeshInverse, q.Start);
            end = VTransform(mesh.MeshInverse, q.End);
            dir = VRotate(mesh.MeshInverseRotation, q.Direction);
            plane = SegmentPlaneOf(start, dir);
        }
        for (int i = 0; i < mesh.NumPolys; ++i) {
            const BK3DPOLYGON& p = mesh.Poly[i];
            // Only polygons whose normal has a positive component along the segment direction are
            // tested; edge-on polygons are skipped too.
            if (VDot(dir, p.Normal) <= 0)
                continue;
            const BK3DVERTEX &va = mesh.Vertex[p.P1], &vb = mesh.Vertex[p.P2], &vc = mesh.Vertex[p.P3];
            const BK3DVECTOR a(va.x, va.y, va.z), b(vb.x, vb.y, vb.z), c(vc.x, vc.y, vc.z);
            // The box is in world coordinates, so this per-axis rejection runs only for
            // world-space meshes; it drops triangles lying wholly beyond one face of the box.
            if (world) {
                if ((a.x < q.BoxMin.x && b.x < q.BoxMin.x && c.x < q.BoxMin.x) ||
                    (a.x > q.BoxMax.x && b.x > q.BoxMax.x && c.x > q.BoxMax.x))
                    continue;
                if ((a.z < q.BoxMin.z && b.z < q.BoxMin.z && c.z < q.BoxMin.z) ||
                    (a.z > q.BoxMax.z && b.z > q.BoxMax.z && c.z > q.BoxMax.z))
                    continue;
                if ((a.y < q.BoxMin.y && b.y < q.BoxMin.y && c.y < q.BoxMin.y) ||
                    (a.y > q.BoxMax.y && b.y > q.BoxMax.y && c.y > q.BoxMax.y))
                    continue;
            }
            const float da = plane.Distance(a), db = plane.Distance(b), dc = plane.Distance(c);
            // If all three vertices lie on one side of the segment's plane the segment cannot pass
            // through the triangle; da alone may be zero on the negative side.
            if ((da <= 0 && db < 0 && dc < 0) || (da > 0 && db > 0 && dc > 0))
                continue;
            // The polygon's own plane through vertex a: the segment must cross it, and the
            // crossing point must then fall inside the triangle's edges.
            BK3DPLANE pp;
            pp.x = p.Normal.x, pp.y = p.Normal.y, pp.z = p.Normal.z;
            pp.d = VDot(p.Normal, a);
            float ds = 0, de = 0;
            if (!pp.SegmentCrossesPlane(start, end, ds, de))
                continue;
            BK3DVECTOR point;
            pp.PlaneCrossingPoint(start, end, point, ds, de);
            if (!IsPointOverPolygon(p, a, b, c, point))
                continue;
            if (!world)
                point = VTransform(mesh.MeshWorld, point);
            // A later hit replaces the recorded one unless Farther puts it beyond, so q ends with
            // the nearest hit.
            if (q.Hit) {
                if (Farther(q.Start, q.HitPoint, point))
                    continue;
            } else {
                // A stop-at-first query returns here before storing point, normal, mesh, object or
                // polygon, so only q.Hit carries its result.
                q.Hit = 1;
                if (q.StopAtFirstHit)
                    return;
            }
            q.HitPoint = point;
            q.HitNormal = world ? p.Normal : VRotate(mesh.MeshRotation, p.Normal);
            q.HitMesh = &mesh;
            q.HitObject = obj;
            q.HitPolygon = static_cast<int16_t>(i);
        }
    }
}

// Tests the sector's static objects except the ignored one, then recurses into each non-negative
// child, returning as soon as a stop-at-first query has a hit.
void BK3DWORLD::LineQuerySector(int sector, LINEQUERY& q) const
{
    const SECTOR& s = Sector[sector];
    for (int j = 0; j < s.NumStaticObjects; ++j) {
        if (s.StaticObject[j] != q.IgnoreObject)
            LineQueryObject(s.StaticObject[j], q);
        if (q.Hit && q.StopAtFirstHit)
            return;
    }
    if (s.HasChildren)
        for (int16_t c : s.Child)
            if (c >= 0) {
                LineQuerySector(c, q);
                if (q.Hit && q.StopAtFirstHit)
                    return;
            }
}

void BK3DWORLD::LineQueryDynamics(LINEQUERY& q) const
{
    for (BK3DOBJECT* o : DynamicObject) {
        if (!o || !(o->ObjectFlags & OBJFLAG_LINEQUERY) || o == q.IgnoreObject)
            continue;
        LineQueryObject(o, q);
        if (q.Hit && q.StopAtFirstHit)
            return;
    }
}

// The first object is tested before anything else and is also the ignored object, so the sector
// and dynamic walks skip it; dynamics run only when requested and nothing else was hit.
bool BK3DWORLD::TestLineAgainstWorld(const BK3DVECTOR& start, const BK3DVECTOR& end, bool dynamics, int32_t meshKind,
                                     BK3DOBJECT* first)
{
    const int16_t root = InitLineQuery(start, end, 1, meshKind, first, Query);
    if (first) {
        LineQueryObject(first, Query);
        if (Query.Hit)
            return true;
    }
    // With no sectors, only the first object and dynamics can be hit.
    if (NumSectors > 0)
        LineQuerySector(root, Query);
    if (Query.Hit)
        return true;
    if (dynamics)
        LineQueryDynamics(Query);
    return Query.Hit != 0;
}

bool BK3DWORLD::TestLineAgainstWorldIgnoring(const BK3DVECTOR& start, const BK3DVECTOR& end, bool dynamics,
                                             int32_t meshKind, BK3DOBJECT* ignore)
{
    const int16_t root = InitLineQuery(start, end, 1, meshKind, ignore, Query);
    if (NumSectors > 0)
        LineQuerySector(root, Query);
    // Dynamics are skipped once a static hit exists, since only the yes or no answer is returned.
    if (!Query.Hit && dynamics)
        LineQueryDynamics(Query);
    return Query.Hit != 0;
}

bool BK3DWORLD::TestLineAgainstObject(BK3DOBJECT* obj, const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind)
{
    InitLineQuery(start, end, 1, meshKind, nullptr, Query);
    LineQueryObject(obj, Query);
    return Query.Hit != 0;
}

bool BK3DWORLD::FindLineHit(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind, LINEQUERY& q) const
{
    // Nearest-hit search over the sector tree and every dynamic object; the result stays in q.
    const int16_t root = InitLineQuery(start, end, 0, meshKind, nullptr, q);
    if (NumSectors > 0)
        LineQuerySector(root, q);
    LineQueryDynamics(q);
    return q.Hit != 0;
}

bool BK3DWORLD::TestLineAgainstObjects(int count, BK3DOBJECT* const* objects, const BK3DVECTOR& start,
                                       const BK3DVECTOR& end, int32_t meshKind)
{
    InitLineQuery(start, end, 1, meshKind, nullptr, Query);
    // The loop ends after the first object that produces a hit.
    for (int i = 0; i < count && !Query.Hit; ++i)
        LineQueryObject(objects[i], Query);
    return Query.Hit != 0;
}

bool BK3DWORLD::FindLineHitIgnoring(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind,
                                    BK3DOBJECT* ignore, LINEQUERY& q) const
{
    // Same as FindLineHit, except that ignore is skipped in both the sector and dynamic walks.
    const int16_t root = InitLineQuery(start, end, 0, meshKind, ignore, q);
    if (NumSectors > 0)
        LineQuerySector(root, q);
    LineQueryDynamics(q);
    return q.Hit != 0;
}

bool BK3DWORLD::FindLineHitOnObjects(int count, BK3DOBJECT* const* objects, const BK3DVECTOR& start,
                                     const BK3DVECTOR& end, int32_t meshKind, LINEQUERY& q) const
{
    InitLineQuery(start, end, 0, meshKind, nullptr, q);
    // Every listed object is tested, so q ends with the nearest hit among them.
    for (int i = 0; i < count; ++i)
        LineQueryObject(objects[i], q);
    return q.Hit != 0;
}

bool BK3DWORLD::TestLineAgainstStatics(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind,
                                       LINEQUERY& q) const
{
    // Nearest-hit query (stop flag 0) over the sector tree only; dynamic objects are not tested.
    const int16_t root = InitLineQuery(start, end, 0, meshKind, nullptr, q);
    if (NumSectors > 0)
        LineQuerySector(root, q);
    return q.Hit != 0;
}

bool BK3DWORLD::TestLineAgainstDynamics(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind,
                                        LINEQUERY& q) const
{
    InitLineQuery(start, end, 0, meshKind, nullptr, q);
    LineQueryDynamics(q);
    return q.Hit != 0;
}

bool BK3DWORLD::FindLineHitOnObject(BK3DOBJECT* obj, const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind,
                                    LINEQUERY& q) const
{
    InitLineQuery(start, end, 0, meshKind, nullptr, q);
    LineQueryObject(obj, q);
    return q.Hit != 0;
}

// Writes each sector's static objects, then each non-null dynamic slot below MAX_DYNAMICS - 1,
// with names, classes and the dynamic objects' sectors; does nothing without a log.
void BK3DWORLD::WriteObjectList() const
{
    if (!BKLog)
        return;
    BKLog->WriteToLog("\nWrite current world object list:\n");
    BKLog->WriteToLog("\n--- STATIC OBJECTS IN SECTORS ---");
    for (int i = 0; i < NumSectors; ++i) {
        BKLog->WriteToLog("\nSector ");
        BKLog->WriteNumberToLog(i);
        BKLog->WriteToLog(": contains ");
        BKLog->WriteNumberToLog(Sector[i].NumStaticObjects);
        BKLog->WriteToLog(" static objects:\n");
        for (int j = 0; j < Sector[i].NumStaticObjects; ++j) {
            BKLog->WriteNumberToLog(j);
            BKLog->WriteToLog(String(":\tname:") + Sector[i].StaticObject[j]->ObjectName +
                              "\t\tclass: " + Sector[i].StaticObject[j]->GetClassName() + "\n");
        }
    }
    BKLog->WriteToLog("\n\n--- DYNAMIC OBJECTS ---\n");
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i) {
        const BK3DOBJECT* o = DynamicObject[i];
        if (!o)
            continue;
        BKLog->WriteNumberToLog(i);
        BKLog->WriteToLog(String(":\tname:") + o->ObjectName + "\t\tclass: " + o->GetClassName() + "\t\tsector: ");
        BKLog->WriteNumberToLog(o->SectorIndex);
        BKLog->WriteToLog("\n");
    }
    BKLog->WriteToLog("\n");
}
