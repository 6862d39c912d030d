// Collision data of a dynamic object: the switch, the per-pass reset, the
// collision shape, the collision box, the collision pass and AddCollision.
#include <cmath>
#include <vector>

#include "dynobj.h"
#include "fatalerror.h"
#include "vecops.h"

namespace {

const float RESPONSE_TIMER_START = 10000.0f;
const float ZONE_DEPTH_SHARE = 0.25f;
const float ZONE_LENGTH_SHARE = 0.25f;
const float ZONE_CENTRE_X = 0.2f;

struct Edge {
    int16_t a, b;
};

// Sorts an edge by where both of its mesh-space ends lie. Both ends beyond a quarter of the depth
// on +z give 5, 6 or 1, and on -z give 7, 8 or 2. Otherwise, both ends beyond a quarter of the
// length give 3 on -x and 4 on +x, and anything else gives 0. Within a z band, x below 0.2 is
// tested before x above -0.2. With depth 2, an edge from (x 0.1, z 0.8) to (x 0.15, z 0.9) passes
// 0.5 and stays under 0.2, so it gets 5.
uint8_t SegmentZone(const BK3DVERTEX& a, const BK3DVERTEX& b, float length, float depth)
{
    const float zq = ZONE_DEPTH_SHARE * depth;
    const float xq = ZONE_LENGTH_SHARE * length;
    if (a.z > zq && b.z > zq) {
        if (a.x < ZONE_CENTRE_X && b.x < ZONE_CENTRE_X)
            return 5;
        if (a.x > -ZONE_CENTRE_X && b.x > -ZONE_CENTRE_X)
            return 6;
        return 1;
    }
    if (a.z < -zq && b.z < -zq) {
        if (a.x < ZONE_CENTRE_X && b.x < ZONE_CENTRE_X)
            return 7;
        if (a.x > -ZONE_CENTRE_X && b.x > -ZONE_CENTRE_X)
            return 8;
        return 2;
    }
    if (a.x < -xq && b.x < -xq)
        return 3;
    if (a.x > xq && b.x > xq)
        return 4;
    return 0;
}

}  // namespace

// Switching on marks the object as in contact and keeps its lists. Switching off empties them, and
// the sound, impact and dent timers restart at 0, so those handlers wait for CRASH_SOUND_INTERVAL
// again.
void BK3DDYNAMICOBJECT::SetCollisionState(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    CollisionOn = state;
    if (state == 1) {
        InContact = 1;
        return;
    }
    ResetCollisionData();
    CollData.TimeSinceResponse = RESPONSE_TIMER_START;
    CollData.TimeSinceSound = 0;
    CollData.TimeSinceImpact = 0;
    CollData.TimeSinceDeformation = 0;
}

// The counts and used contacts are saved into PrevCollData before the reset. Clearing the ready
// flag means PrepareCollisionShape must run again before the shape is used.
void BK3DDYNAMICOBJECT::ResetCollisionData()
{
    // Only the counts and the used contacts matter to anyone reading the copy.
    PrevCollData.NumStaticCandidates = CollData.NumStaticCandidates;
    PrevCollData.NumDynamicCandidates = CollData.NumDynamicCandidates;
    PrevCollData.NumColl = CollData.NumColl;
    PrevCollData.MaxCollVelocityIndex = CollData.MaxCollVelocityIndex;
    PrevCollData.MaxCollVelocity = CollData.MaxCollVelocity;
    PrevCollData.DynamicCollisionsDone = CollData.DynamicCollisionsDone;
    for (int i = 0; i < CollData.NumColl; ++i)
        PrevCollData.Coll[i] = CollData.Coll[i];
    CollData.NumDynamicCandidates = 0;
    CollData.NumStaticCandidates = 0;
    CollData.MaxCollVelocityIndex = -1;
    CollData.MaxCollVelocity = 0;
    CollData.NumColl = 0;
    CollData.IsCollShapeReadyToUse = 0;
    CollData.DynamicCollisionsDone = 0;
}

// The object must have no shape yet, as the asserts check. An edge already listed in either
// direction is skipped, so two triangles that share vertices 2 and 5 give one segment; the linear
// search makes the build quadratic in the edge count.
void BK3DDYNAMICOBJECT::BuildCollisionShape()
{
    BKASSERT_TEXT(CollData.NumCollShapeLineSegments == 0, "CollData.NumCollShapeLineSegments == 0");
    BKASSERT_TEXT(CollData.CollShapePoints == nullptr, "CollData.CollShapePoints == NULL");
    BKASSERT_TEXT(CollData.CollShapeLineSeg == nullptr, "CollData.CollShapeLineSeg == NULL");
    if (!HasCollisionShape())
        return;
    const BK3DMESH& mesh = Mesh[CollisionMeshIndex];
    std::vector<Edge> edges;
    edges.reserve(static_cast<size_t>(mesh.NumPolys) * 3);
    for (int i = 0; i < mesh.NumPolys; ++i) {
        const BK3DPOLYGON& p = mesh.Poly[i];
        const Edge polyEdges[3] = {{p.P1, p.P2}, {p.P2, p.P3}, {p.P3, p.P1}};
        for (const Edge& e : polyEdges) {
            bool found = false;
            for (const Edge& k : edges)
                if ((k.a == e.a && k.b == e.b) || (k.a == e.b && k.b == e.a)) {
                    found = true;
                    break;
                }
            if (!found)
                edges.push_back(e);
        }
    }
    CollData.NumCollShapeLineSegments = static_cast<uint16_t>(edges.size());
    // There is one slot per mesh vertex, but the slots are only filled by PrepareCollisionShape.
    CollData.CollShapePoints = new BK3DVECTOR[mesh.NumVertices];
    CollData.CollShapeLineSeg = new COLLSHAPELINESEG[edges.size()];
    for (size_t i = 0; i < edges.size(); ++i) {
        COLLSHAPELINESEG& s = CollData.CollShapeLineSeg[i];
        s.P1 = s.Vertex1 = edges[i].a;
        s.P2 = s.Vertex2 = edges[i].b;
        s.Zone = SegmentZone(mesh.Vertex[s.P1], mesh.Vertex[s.P2], mesh.Length, mesh.Depth);
    }
}

// Resetting the count and pointers lets BuildCollisionShape's asserts pass for the next build.
void BK3DDYNAMICOBJECT::FreeCollisionShape()
{
    if (CollData.NumCollShapeLineSegments != 0) {
        BKASSERT_TEXT(CollData.CollShapePoints != nullptr, "CollData.CollShapePoints != NULL");
        BKASSERT_TEXT(CollData.CollShapeLineSeg != nullptr, "CollData.CollShapeLineSeg != NULL");
        delete[] CollData.CollShapePoints;
        delete[] CollData.CollShapeLineSeg;
        CollData.CollShapePoints = nullptr;
        CollData.CollShapeLineSeg = nullptr;
        CollData.NumCollShapeLineSegments = 0;
        return;
    }
    BKASSERT_TEXT(CollData.CollShapePoints == nullptr, "CollData.CollShapePoints == NULL");
    BKASSERT_TEXT(CollData.CollShapeLineSeg == nullptr, "CollData.CollShapeLineSeg == NULL");
}

// Runs at most once per reset. Every vertex is moved into world space through MeshWorld, and each
// segment then gets the box of its two ends: ends (1,5,0) and (3,2,0) give Min (1,2,0) and Max
// (3,5,0).
void BK3DDYNAMICOBJECT::PrepareCollisionShape()
{
    BKASSERT_TEXT(CollData.NumCollShapeLineSegments > 0, "CollData.NumCollShapeLineSegments > 0");
    BKASSERT_TEXT(CollData.IsCollShapeReadyToUse == 0, "CollData.IsCollShapeReadyToUse == 0");
    CollData.IsCollShapeReadyToUse = 1;
    const BK3DMESH& mesh = Mesh[CollisionMeshIndex];
    for (int i = 0; i < mesh.NumVertices; ++i) {
        const BK3DVERTEX& v = mesh.Vertex[i];
        CollData.CollShapePoints[i] = VTransform(mesh.MeshWorld, BK3DVECTOR(v.x, v.y, v.z));
    }
    for (int i = 0; i < CollData.NumCollShapeLineSegments; ++i) {
        COLLSHAPELINESEG& s = CollData.CollShapeLineSeg[i];
        const BK3DVECTOR& a = CollData.CollShapePoints[s.P1];
        const BK3DVECTOR& b = CollData.CollShapePoints[s.P2];
        s.Min = BK3DVECTOR(a.x > b.x ? b.x : a.x, a.y > b.y ? b.y : a.y, a.z > b.z ? b.z : a.z);
        s.Max = BK3DVECTOR(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
    }
}

void BK3DDYNAMICOBJECT::ComputeBoxBounds(const BK3DVECTOR* corners, BK3DVECTOR& lo, BK3DVECTOR& hi)
{
    lo = hi = corners[0];
    for (int i = 1; i < BOX_CORNERS; ++i)
        VWiden(lo, hi, corners[i]);
}

// The centre lies midway between corners 0 and 6. Each axis is normalised, and its extent is half
// its length, so a side 4 long gives extent 2.
void BK3DDYNAMICOBJECT::UpdateCollisionBox()
{
    ComputeCollisionBox();
    const BK3DVECTOR* c = CollData.BoxCorners;
    ComputeBoxBounds(c, CollData.BoundsMin, CollData.BoundsMax);
    CollData.BoxCentre = VScale(VAdd(c[0], c[6]), 0.5f);
    const BK3DVECTOR axes[3] = {VSub(c[1], c[0]), VSub(c[4], c[0]), VSub(c[0], c[3])};
    for (int i = 0; i < 3; ++i) {
        const float length = VLength(axes[i]);
        // A flat box has no direction along its zero side; the axis stays zero.
        CollData.BoxAxes[i] = length > 0 ? VScale(axes[i], 1.0f / length) : BK3DVECTOR(0, 0, 0);
        CollData.BoxExtent[i] = length * 0.5f;
    }
    if (!CurrState->Resting)
        InContact = 0;
}

// When both lists are empty, the box is not updated. Static candidates are tested before dynamic
// ones.
void BK3DDYNAMICOBJECT::CheckCollisionCandidates()
{
    if (CollData.NumDynamicCandidates == 0 && CollData.NumStaticCandidates == 0)
        return;
    UpdateCollisionBox();
    if (CollData.NumStaticCandidates > 0)
        CheckStaticCollisionCandidates();
    BKASSERT_TEXT(CollData.DynamicCollisionsDone == 0, "CollData.DynamicCollisionsDone == 0");
    if (CollData.NumDynamicCandidates > 0 && CollData.DynamicCollisionsDone == 0)
        CheckDynamicCollisionCandidates();
}

// Returns false and stores nothing when all MAX_COLL (32) slots are used or the normal is zero.
bool BK3DDYNAMICOBJECT::AddCollision(uint8_t isDynamic, BK3DOBJECT* candidate, BK3DMESH* mesh, int16_t polygonIndex,
                                     uint16_t contactFlags, const BK3DVECTOR* point, const BK3DVECTOR* pointVelocity,
                                     const BK3DVECTOR* objectVelocity, float closingVelocity, const BK3DVECTOR* normal,
                                     float penetration)
{
    if (CollData.NumColl == MAX_COLL)
        return false;
    // A contact without a direction has no tangents and no response.
    if (normal->x == 0 && normal->y == 0 && normal->z == 0)
        return false;
    SINGLECOLLDATA& c = CollData.Coll[CollData.NumColl++];
    c.IsDynamic = isDynamic;
    c.Candidate = candidate;
    c.Mesh = mesh;
    c.PolygonIndex = polygonIndex;
    c.ContactFlags = contactFlags;
    c.ObjectVelocity = *objectVelocity;
    c.Normal = *normal;
    // The tangents must exist before SetContactPoint, because it projects the point velocity onto
    // them.
    OrthonormalBasis(c.Normal, c.Tangent1, c.Tangent2);
    SetContactPoint(c, *point, *pointVelocity, closingVelocity, penetration);
    return true;
}

void BK3DDYNAMICOBJECT::SetContactPoint(SINGLECOLLDATA& c, const BK3DVECTOR& point, const BK3DVECTOR& pointVelocity,
                                        float closingVelocity, float penetration)
{
    c.Point = point;
    c.PointVelocity = pointVelocity;
    c.Penetration = penetration;
    // A third of the penetration is added to the closing speed: closing 2 with penetration 0.6
    // gives 2.2. The residual starts at the same value.
    c.CollVelocity = c.ResidualCollVelocity = closingVelocity + penetration / 3.0f;
    c.TangentVelocity1 = VDot(c.Tangent1, c.PointVelocity);
    c.TangentVelocity2 = VDot(c.Tangent2, c.PointVelocity);
}
