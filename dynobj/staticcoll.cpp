// Static collision: the candidate triangles of the static candidates, the
// separating-axis gate of the moving collision box and the box test.
#include <algorithm>
#include <cmath>

#include "dynobj.h"
#include "fatalerror.h"
#include "vecops.h"

namespace {

// Face crossings are searched only for an object heavier than CROSSING_MASS whose deepest corner
// lies more than this below the triangle plane.
const float CROSSING_DEPTH = 0.2f;
const float CROSSING_MASS = 500.0f;
// Penetration is 0.8 of the deepest corner depth, times 1.5 for each step that depth exceeds,
// times LastIntegrationStep*100: a depth of 0.16 exceeds three steps, giving 0.16*0.8*3.375 =
// 0.432, unchanged at a step of 0.01.
const float DEPTH_SCALE = 0.8f;
const float DEPTH_STEP_FACTOR = 1.5f;
const float DEPTH_STEPS[] = {0.075f, 0.1f, 0.15f, 0.2f};
const float STEP_NORMALISER = 100.0f;
// Two contacts lie in one plane when their normals and plane distances agree this closely.
const float COPLANAR_NORMAL = 0.99999f;
const float COPLANAR_DISTANCE = 1e-4f;

inline BK3DVECTOR VertexPosition(const BK3DVERTEX& v) { return BK3DVECTOR(v.x, v.y, v.z); }


// Inclusive axis-aligned box overlap, so boxes that only touch still count as overlapping.
inline bool Overlaps(const BK3DVECTOR& aMin, const BK3DVECTOR& aMax, const BK3DVECTOR& bMin, const BK3DVECTOR& bMax)
{
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y && aMin.z <= bMax.z &&
           aMax.z >= bMin.z;
}

inline void SetPlane(BK3DPLANE& p, const BK3DVECTOR& n, float d) { p.x = n.x, p.y = n.y, p.z = n.z, p.d = d; }

// Signed distance from the plane for a unit normal, positive on the side the normal points to.
inline float Distance(const BK3DPLANE& p, const BK3DVECTOR& v) { return p.x * v.x + p.y * v.y + p.z * v.z - p.d; }

// Builds the triangle's own plane (normal -N) and its three edge planes; false
// for a triangle without area (or without a normal), whose edge planes have no direction.
bool BuildTrianglePlanes(COLLTESTDATA& t)
{
    // Plane 0 has normal -N through Vertex[0]; corners on its negative side lie below the surface.
    const BK3DVECTOR minusN = VScale(*t.PolygonNormal, -1.0f);
    SetPlane(t.TriPlanes[0], minusN, VDot(minusN, t.Vertex[0]));
    for (int e = 0; e < 3; ++e) {
        const BK3DVECTOR& a = t.Vertex[e];
        const BK3DVECTOR& b = t.Vertex[(e + 1) % 3];
        // Each edge plane's normal is -N crossed with the edge, normalised so that Distance
        // returns lengths; a zero-length edge gives q = 0.
        BK3DVECTOR n = VCross(minusN, VSub(b, a));
        const float q = VDot(n, n);
        if (!(q > 0))
            return false;
        n = VScale(n, 1.0f / std::sqrt(q));
        SetPlane(t.TriPlanes[e + 1], n, VDot(n, a));
    }
    return true;
}

// Whether a corner contact may take in the corners below the triangle under
// test. The floor under a box is often several meshes or objects (the tiles of
// a track), so coplanar contacts join across them; but a contact on a
// breakable detail mesh stays that mesh's own, for the tile damage finds the
// mesh to break through the strongest contact.
bool MayJoin(const SINGLECOLLDATA& c, const COLLTESTDATA& t)
{
    if (c.Candidate == t.Candidate && c.Mesh == t.Mesh)
        return true;
    // A null mesh counts as breakable, so such a contact joins only contacts on its own candidate
    // and mesh.
    const auto breakable = [](const BK3DMESH* m) { return !m || (m->Flags & MESHFLAG_DETAIL); };
    return !breakable(c.Mesh) && !breakable(t.Mesh);
}

}  // namespace

void BK3DDYNAMICOBJECT::CheckStaticCollisionCandidates()
{
    BKASSERT_TEXT(CollData.NumStaticCandidates > 0,
                  "CollData.NumStaticCandidates > 0 && \"Damn you! Don't call this if unnecessary!!! :o) "
                  "(CheckStaticCollisionCandidates)\"");
    const bool shape = HasCollisionShape();
    // Corner data is cleared for every slot, so contacts listed before this call never take part
    // in coplanar joining.
    for (float& depth : CollTest.BoxCornerDepth)
        depth = 0;
    for (int c = 0; c < CollData.NumStaticCandidates; ++c) {
        BK3DOBJECT* candidate = CollData.StaticCandidates[c];
        CollTest.Candidate = candidate;
        CollTest.CandidateBoundsMin = &candidate->BoundsMin;
        CollTest.CandidateBoundsMax = &candidate->BoundsMax;
        // Every static candidate is read as a polygon object.
        auto* poly = static_cast<BK3DPOLYGONOBJECT*>(candidate);
        for (int m = 0; m < poly->GetNumMeshes(); ++m) {
            BK3DMESH& mesh = poly->GetMeshes()[m];
            if (mesh.Flags & MESHFLAG_NOCOLLISION)
                continue;
            // A detail mesh without the visible flag no longer collides; DamageMesh clears that
            // flag when it breaks a mesh.
            if ((mesh.Flags & MESHFLAG_DETAIL) && !(mesh.Flags & MESHFLAG_VISIBLE))
                continue;
            CollTest.Mesh = &mesh;
            for (int i = 0; i < mesh.NumPolys; ++i) {
                const BK3DPOLYGON& p = mesh.Poly[i];
                CollTest.Vertex[0] = VertexPosition(mesh.Vertex[p.P1]);
                CollTest.Vertex[1] = VertexPosition(mesh.Vertex[p.P2]);
                CollTest.Vertex[2] = VertexPosition(mesh.Vertex[p.P3]);
                CollTest.TriMin = CollTest.TriMax = CollTest.Vertex[0];
                VWiden(CollTest.TriMin, CollTest.TriMax, CollTest.Vertex[1]);
                VWiden(CollTest.TriMin, CollTest.TriMax, CollTest.Vertex[2]);
                // Triangles whose bounds miss the object's collision bounds are skipped before any
                // plane is built.
                if (!Overlaps(CollTest.TriMin, CollTest.TriMax, CollData.BoundsMin, CollData.BoundsMax))
                    continue;
                CollTest.PolygonNormal = &p.Normal;
                CollTest.PolygonIndex = static_cast<int16_t>(i);
                if (!BuildTrianglePlanes(CollTest))
                    continue;
                // Objects with a collision shape test the shape's edges; all others test their box
                // corners and faces.
                if (shape)
                    TestShapeAgainstPolygon();
                else
                    TestBoxAgainstPolygon();
            }
        }
    }
}

// Separating-axis test of the collision box against the candidate triangle on 13 axes: the
// triangle normal, the three box axes, and each box axis crossed with each triangle edge.
bool BK3DDYNAMICOBJECT::SeparatingAxisGate() const
{
    const BK3DVECTOR& c = CollData.BoxCentre;
    const BK3DVECTOR* a = CollData.BoxAxes;
    const float* e = CollData.BoxExtent;
    const float t = CurrState->LastIntegrationStep;
    const BK3DVECTOR w = VScale(CurrState->Velocity, -1.0f);
    const BK3DVECTOR d[3] = {VSub(CollTest.Vertex[0], c), VSub(CollTest.Vertex[1], c), VSub(CollTest.Vertex[2], c)};
    const BK3DVECTOR edges[3] = {VSub(CollTest.Vertex[1], CollTest.Vertex[0]),
                                 VSub(CollTest.Vertex[2], CollTest.Vertex[0]),
                                 VSub(CollTest.Vertex[2], CollTest.Vertex[1])};
    BK3DVECTOR axes[13];
    axes[0] = VCross(edges[0], edges[1]);
    for (int i = 0; i < 3; ++i)
        axes[1 + i] = a[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            axes[4 + 3 * i + j] = VCross(a[i], edges[j]);
    for (const BK3DVECTOR& l : axes) {
        // Projected box radius on l, using BoxExtent along each box axis.
        const float r =
            e[0] * std::fabs(VDot(a[0], l)) + e[1] * std::fabs(VDot(a[1], l)) + e[2] * std::fabs(VDot(a[2], l));
        float lo = VDot(l, d[0]), hi = lo;
        for (int k = 1; k < 3; ++k) {
            const float p = VDot(l, d[k]);
            if (p < lo)
                lo = p;
            else if (p > hi)
                hi = p;
        }
        // s shifts the triangle's interval as the box moves on by Velocity times
        // LastIntegrationStep. An axis separates only when the triangle is clear both now and
        // after that shift, so a triangle reached within one step is not culled.
        const float s = VDot(l, w) * t;
        // A zero axis, such as a box axis parallel to an edge, gives r, lo and hi all 0 and never
        // separates.
        if ((lo > r && lo + s > r) || (hi < -r && hi + s < -r))
            return false;
    }
    return true;
}

bool BK3DDYNAMICOBJECT::TestBoxAgainstPolygon()
{
    if (CollData.NumColl == MAX_COLL)
        return false;
    if (!SeparatingAxisGate())
        return false;
    float maxDepth = 0;
    int cornerCount = 0;
    // The corners below the surface weighted by their depths: the centre of
    // the pressure on the box. Their plain mean lies on the raised side of a
    // tilted box whose lower face is all below, and pushes it further over.
    BK3DVECTOR cornerSum(0, 0, 0);
    float cornerDepth = 0;
    const BK3DPLANE* planes = CollTest.TriPlanes;
    for (const BK3DVECTOR& corner : CollData.BoxCorners) {
        const float s0 = Distance(planes[0], corner);
        // Only corners below the triangle plane count; the deepest sets maxDepth even when it lies
        // outside the triangle's edges.
        if (!(s0 < 0))
            continue;
        if (-s0 > maxDepth)
            maxDepth = -s0;
        if (Distance(planes[1], corner) > 0 && Distance(planes[2], corner) > 0 && Distance(planes[3], corner) > 0) {
            ++cornerCount;
            cornerSum = VAdd(cornerSum, VScale(corner, -s0));
            cornerDepth -= s0;
        }
    }
    int crossingCount = 0;
    BK3DVECTOR crossingSum(0, 0, 0);
    // Heavy, deeply sunk objects also look, in object space, for triangle edges that cross the box
    // face planes.
    if (maxDepth > CROSSING_DEPTH && Mass > CROSSING_MASS) {
        const BK3DVECTOR v[3] = {WorldToObject(CollTest.Vertex[0]), WorldToObject(CollTest.Vertex[1]),
                                 WorldToObject(CollTest.Vertex[2])};
        const float half[3] = {Length / 2, Height / 2, Depth / 2};
        const float full[3] = {Length, Height, Depth};
        for (int f = 0; f < BOX_PLANES; ++f) {
            const int axis = f / 2;
            BK3DPLANE face;
            // Face f lies on axis f/2, at -half for even f and +half for odd f.
            float* n = axis == 0 ? &face.x : axis == 1 ? &face.y : &face.z;
            *n = f % 2 == 0 ? -1.0f : 1.0f;
            face.d = half[axis];
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            for (int k = 0; k < 3; ++k) {
                float da, db;
                if (!face.SegmentCrossesPlane(v[k], v[(k + 1) % 3], da, db))
                    continue;
                BK3DVECTOR x;
                face.PlaneCrossingPoint(v[k], v[(k + 1) % 3], x, da, db);
                const float xs[3] = {x.x, x.y, x.z};
                // A crossing counts when both other coordinates lie within the full size, which is
                // twice the half-size: on an x face, y must lie within ±Height and z within
                // ±Depth.
                if (-full[u] < xs[u] && xs[u] < full[u] && -full[w] < xs[w] && xs[w] < full[w]) {
                    ++crossingCount;
                    crossingSum = VAdd(crossingSum, x);
                }
            }
        }
    }
    // With more than seven corners counted, the corner centre is dropped, and only face crossings
    // can place the contact.
    if (cornerCount > 7)
        cornerCount = 0;
    BK3DVECTOR point;
    // The point is the depth-weighted corner centre, the mean crossing mapped to world space, or
    // the midpoint of the two; with neither, the triangle gives no contact.
    if (cornerCount > 0 && crossingCount == 0)
        point = VScale(cornerSum, 1.0f / cornerDepth);
    else if (cornerCount == 0 && crossingCount > 0)
        point = ObjectToWorld(VScale(crossingSum, 1.0f / crossingCount));
    else if (cornerCount > 0 && crossingCount > 0)
        point = VScale(
            VAdd(VScale(cornerSum, 1.0f / cornerDepth), ObjectToWorld(VScale(crossingSum, 1.0f / crossingCount))),
            0.5f);
    else
        return false;
    const BK3DVECTOR& normalN = *CollTest.PolygonNormal;
    // A point behind the box centre, measured against the polygon normal, gives no contact.
    if (VDot(VSub(point, CollData.BoxCentre), normalN) < 0)
        return false;
    const BK3DVECTOR n = VScale(normalN, -1.0f);
    const PHYSICSSTATE& s = *CurrState;
    const BK3DVECTOR pointVelocity = VAdd(s.Velocity, VCross(VSub(point, s.Position), s.AngularVelocity));
    // Closing is Bounce times the point velocity along N, because n is -N.
    const float closing = -MaterialTable[Material].Bounce * VDot(pointVelocity, n);
    float penetration = std::fabs(maxDepth * DEPTH_SCALE);
    for (float step : DEPTH_STEPS)
        if (maxDepth > step)
            penetration *= DEPTH_STEP_FACTOR;
    penetration *= s.LastIntegrationStep * STEP_NORMALISER;
    // A box resting across the shared edge of coplanar triangles (any floor of
    // several) is held at the centre of pressure of all its corners, not at
    // each part's own: one such contact per triangle tips it over.
    if (crossingCount == 0 && JoinCoplanarCornerContact(cornerSum, cornerDepth, n, penetration))
        return true;
    // Corner data is stored under the contact count taken before the add, the index
    // JoinCoplanarCornerContact reads beside CollData.Coll[k]. Contacts with face crossings never
    // store it, so they are never joined.
    const int index = CollData.NumColl;
    if (AddCollision(0, CollTest.Candidate, CollTest.Mesh, CollTest.PolygonIndex, CONTACT_STATIC, &point,
                     &pointVelocity, &s.Velocity, closing, &n, penetration) &&
        crossingCount == 0) {
        CollTest.BoxCornerSum[index] = cornerSum;
        CollTest.BoxCornerDepth[index] = cornerDepth;
        CollTest.BoxPlaneDistance[index] = CollTest.TriPlanes[0].d;
    }
    return true;
}

bool BK3DDYNAMICOBJECT::JoinCoplanarCornerContact(const BK3DVECTOR& cornerSum, float cornerDepth,
                                                  const BK3DVECTOR& normal, float penetration)
{
    for (int k = 0; k < CollData.NumColl; ++k) {
        SINGLECOLLDATA& c = CollData.Coll[k];
        // Joins only a contact that has stored corner depth, that MayJoin allows, whose normal
        // agrees within COPLANAR_NORMAL and whose plane distance agrees within COPLANAR_DISTANCE.
        if (!(CollTest.BoxCornerDepth[k] > 0) || !MayJoin(c, CollTest) || VDot(c.Normal, normal) < COPLANAR_NORMAL ||
            std::fabs(CollTest.BoxPlaneDistance[k] - CollTest.TriPlanes[0].d) > COPLANAR_DISTANCE)
            continue;
        CollTest.BoxCornerSum[k] = VAdd(CollTest.BoxCornerSum[k], cornerSum);
        CollTest.BoxCornerDepth[k] += cornerDepth;
        const PHYSICSSTATE& s = *CurrState;
        const BK3DVECTOR point = VScale(CollTest.BoxCornerSum[k], 1.0f / CollTest.BoxCornerDepth[k]);
        const BK3DVECTOR pointVelocity = VAdd(s.Velocity, VCross(VSub(point, s.Position), s.AngularVelocity));
        const float closing = -MaterialTable[Material].Bounce * VDot(pointVelocity, c.Normal);
        // The merged contact keeps its own normal and the larger penetration; only the first match
        // is merged.
        SetContactPoint(c, point, pointVelocity, closing, std::max(c.Penetration, penetration));
        return true;
    }
    return false;
}
