// The dynamic collision test: the swept separating-axis test of two oriented
// boxes, the contact corner and normal, and the contacts of both objects.
#include <cmath>

#include "dynobj.h"
#include "fatalerror.h"
#include "vecops.h"

namespace {

const float NO_CORNER_DISTANCE = 10000.0f;
const float INSIDE_TOLERANCE = -0.1f;
const float PENETRATION_REACH = 3.0f;
const float PENETRATION_SCALE = 0.1f;
const float HEAVY_MASS = 1000.0f;
const float HEAVY_THRESHOLD = 0.03f;
const float HEAVY_GAIN = 8.0f;
const float CENTRE_NORMAL_PENETRATION = 0.1f;
const float FACE_NORMAL_ALIGNMENT = -0.9f;
const float SEPARATING_PENETRATION = 0.005f;
const float SEPARATING_CLOSING = 0.00001f;
const float HEAVY_FACTOR = 0.2f;
const float LIGHT_FACTOR = 3.0f;
const float FIXED_PENETRATION = 20.0f;
// Visiting order of the box faces: -x, bottom, -z, +x, top, +z.
const int FACE_ORDER[BOX_PLANES] = {0, 2, 4, 1, 3, 5};
// Corners (p, s, o) of the candidate's recomputed planes: n = (p - o) x (s - o).
const int CANDIDATE_PLANE_CORNERS[BOX_PLANES][3] = {{0, 3, 4}, {2, 1, 5}, {1, 3, 0}, {5, 4, 7}, {7, 3, 6}, {0, 4, 5}};

inline float Distance(const BK3DPLANE& p, const BK3DVECTOR& v) { return p.x * v.x + p.y * v.y + p.z * v.z - p.d; }

bool Inside(const BK3DPLANE* planes, const BK3DVECTOR& q)
{
    for (int i = 0; i < BOX_PLANES; ++i)
        if (!(Distance(planes[i], q) >= INSIDE_TOLERANCE))
            return false;
    return true;
}

bool Between(const BK3DVECTOR& q, const BK3DVECTOR& ca, const BK3DVECTOR& cb)
{
    const BK3DVECTOR line = VSub(cb, ca);
    return VDot(VSub(q, ca), line) > 0 && VDot(VSub(q, cb), line) < 0;
}

float PenetrationTerm(const BK3DVECTOR& position, const BK3DVECTOR& point, float mass)
{
    float p = PENETRATION_SCALE * (PENETRATION_REACH - VLength(VSub(position, point)));
    if (p < 0)
        p = 0;
    if (p > HEAVY_THRESHOLD && mass > HEAVY_MASS)
        p = (p - HEAVY_THRESHOLD) * HEAVY_GAIN + HEAVY_THRESHOLD + p;
    return p;
}

BK3DVECTOR Scaled(const BK3DVECTOR& v, float length)
{
    return length != 0 ? VScale(v, 1.0f / length) : BK3DVECTOR(0, 0, 0);
}

}  // namespace

void BK3DDYNAMICOBJECT::CheckDynamicCollisionCandidates()
{
    BKASSERT_TEXT(CollData.NumDynamicCandidates > 0,
                  "CollData.NumDynamicCandidates > 0 && \"Damn you! Don't call this if unnecessary!!! :o) "
                  "(CheckDynamicCollisionCandidates / NumDynamicCandidates==0)\"");
    BKASSERT_TEXT(CollData.DynamicCollisionsDone == 0,
                  "CollData.DynamicCollisionsDone == 0 && \"Damn you! Don't call this if unnecessary!!! :o) "
                  "(CheckDynamicCollisionCandidates / DynamicCollisionsDone)\"");
    if (CollData.NumDynamicCandidates == 0 || CollData.DynamicCollisionsDone == 1)
        return;
    for (int i = 0; i < CollData.NumDynamicCandidates; ++i) {
        DYNCOLLCANDIDATE& c = CollData.DynamicCandidates[i];
        const BK3DVECTOR& lo = CollData.BoundsMin;
        const BK3DVECTOR& hi = CollData.BoundsMax;
        if (!(hi.x >= c.BoundsMin.x && lo.x <= c.BoundsMax.x && hi.y >= c.BoundsMin.y && lo.y <= c.BoundsMax.y &&
              hi.z >= c.BoundsMin.z && lo.z <= c.BoundsMax.z))
            continue;
        CollTest.Candidate = c.Object;
        CollTest.CandidateBoundsMin = &c.BoundsMin;
        CollTest.CandidateBoundsMax = &c.BoundsMax;
        CollTest.CandidateCorners = c.Corners;
        CollTest.CandidatePlanes = c.Planes;
        TestDynamicCandidate();
    }
    CollData.DynamicCollisionsDone = 1;
}

void BK3DDYNAMICOBJECT::TestDynamicCandidate()
{
    if (CollData.NumColl == MAX_COLL)
        return;
    auto* b = static_cast<BK3DDYNAMICOBJECT*>(CollTest.Candidate);
    const BK3DVECTOR* c = CollTest.CandidateCorners;
    const float sx = b->Length, sy = b->Height, sz = b->Depth;
    const BK3DVECTOR cb = VScale(VAdd(c[0], c[6]), 0.5f);
    const BK3DVECTOR bAxis[3] = {Scaled(VSub(c[0], c[1]), sx), Scaled(VSub(c[4], c[0]), sy),
                                 Scaled(VSub(c[3], c[0]), sz)};
    const float bHalf[3] = {sx / 2, sy / 2, sz / 2};
    const BK3DVECTOR& ca = CollData.BoxCentre;
    const BK3DVECTOR* aAxis = CollData.BoxAxes;
    const float* aHalf = CollData.BoxExtent;
    const PHYSICSSTATE& own = *CurrState;
    const BK3DVECTOR candidateVelocity = b->GetVelocity();
    const BK3DVECTOR w = VSub(candidateVelocity, own.Velocity);
    const BK3DVECTOR d0 = VSub(cb, ca);
    const BK3DVECTOR d1 = VAdd(d0, VScale(w, own.LastIntegrationStep));
    auto radius = [&](const BK3DVECTOR& l) {
        float r = 0;
        for (int i = 0; i < 3; ++i)
            r += aHalf[i] * std::fabs(VDot(aAxis[i], l)) + bHalf[i] * std::fabs(VDot(bAxis[i], l));
        return r;
    };
    BK3DVECTOR axes[15];
    for (int i = 0; i < 3; ++i) {
        axes[i] = aAxis[i];
        axes[3 + i] = bAxis[i];
        for (int j = 0; j < 3; ++j)
            axes[6 + 3 * i + j] = VCross(aAxis[i], bAxis[j]);
    }
    for (const BK3DVECTOR& l : axes) {
        const float r = radius(l), p0 = VDot(l, d0), p1 = VDot(l, d1);
        if ((p0 > r && p1 > r) || (p0 < -r && p1 < -r))
            return;
    }
    for (int i = 0; i < 6; ++i) {
        const BK3DVECTOR l = VCross(w, i < 3 ? aAxis[i] : bAxis[i - 3]);
        if (std::fabs(VDot(l, d0)) > radius(l))
            return;
    }
    // The centre line gives the normal when no face can; coincident centres give none.
    const float centreDistance = VLength(VSub(ca, cb));
    if (!(centreDistance > 0))
        return;
    const BK3DVECTOR nC = VScale(VSub(ca, cb), 1.0f / centreDistance);

    float best = NO_CORNER_DISTANCE;
    int chosenCorner = -1, chosenPlane = -1;
    bool candidateCorner = false;
    const BK3DPLANE* ownPlanes = CollData.BoxPlanes;
    for (int k = 0; k < BOX_CORNERS; ++k)
        for (int f : FACE_ORDER) {
            const float dist = std::fabs(Distance(ownPlanes[f], c[k]));
            if (dist < best && Inside(ownPlanes, c[k]) && Between(c[k], ca, cb)) {
                best = dist, chosenCorner = k, chosenPlane = f, candidateCorner = true;
            }
        }
    BK3DPLANE* bPlanes = CollTest.CandidatePlanes;
    for (int f = 0; f < BOX_PLANES; ++f) {
        const BK3DVECTOR& p = c[CANDIDATE_PLANE_CORNERS[f][0]];
        const BK3DVECTOR& s = c[CANDIDATE_PLANE_CORNERS[f][1]];
        const BK3DVECTOR& o = c[CANDIDATE_PLANE_CORNERS[f][2]];
        const BK3DVECTOR n = VNormalize(VCross(VSub(p, o), VSub(s, o)));
        bPlanes[f].x = n.x, bPlanes[f].y = n.y, bPlanes[f].z = n.z, bPlanes[f].d = VDot(n, o);
    }
    for (int k = 0; k < BOX_CORNERS; ++k)
        for (int f : FACE_ORDER) {
            const BK3DVECTOR& q = CollData.BoxCorners[k];
            const float dist = std::fabs(Distance(bPlanes[f], q));
            if (dist < best && Inside(bPlanes, q) && Between(q, ca, cb)) {
                best = dist, chosenCorner = k, chosenPlane = f, candidateCorner = false;
            }
        }
    const BK3DVECTOR point = chosenCorner < 0  ? VScale(VAdd(ca, cb), 0.5f)
                             : candidateCorner ? c[chosenCorner]
                                               : CollData.BoxCorners[chosenCorner];
    const BK3DVECTOR posB = *b->GetPositionPtr();
    const BK3DVECTOR posA = own.Position;
    const float pB = PenetrationTerm(posB, point, b->GetMass());
    const float pA = PenetrationTerm(posA, point, Mass);
    BK3DVECTOR n = nC;
    if (chosenCorner >= 0 && pB < CENTRE_NORMAL_PENETRATION && pA < CENTRE_NORMAL_PENETRATION) {
        const float sign = chosenPlane % 2 == 0 ? 1.0f : -1.0f;
        if (candidateCorner)
            n = VScale(aAxis[chosenPlane / 2], sign);
        else
            n = VScale(bAxis[chosenPlane / 2], chosenPlane / 2 == 1 ? -sign : sign);
        const BK3DVECTOR u = VNormalize(VSub(point, ca));
        if (VDot(u, nC) > FACE_NORMAL_ALIGNMENT)
            n = nC;
    }
    const BK3DVECTOR vA = VAdd(own.Velocity, VCross(VSub(point, posA), own.AngularVelocity));
    const BK3DVECTOR vB = VAdd(candidateVelocity, VCross(VSub(point, posB), b->GetAngularVelocity()));
    const BK3DVECTOR h = VScale(VSub(vA, vB), 0.5f);
    const BK3DVECTOR g = VScale(vB, 0.5f);
    float s = -VDot(h, n);
    if (s < 0) {
        if (std::fabs(pB) <= SEPARATING_PENETRATION && std::fabs(pA) <= SEPARATING_PENETRATION)
            return;
        s = SEPARATING_CLOSING;
    }
    float ownFactor = 1.0f, candidateFactor = 1.0f;
    if (std::fabs(std::log10(b->GetMass()) - std::log10(Mass)) >= 1.0f) {
        const bool ownHeavier = Mass > b->GetMass();
        ownFactor = ownHeavier ? HEAVY_FACTOR : LIGHT_FACTOR;
        candidateFactor = ownHeavier ? LIGHT_FACTOR : HEAVY_FACTOR;
    }
    const float sA = s * ownFactor, sB = s * candidateFactor;
    const BK3DVECTOR ownVelocity = own.Velocity;
    if (!b->IsAttachedToGround()) {
        WakeUp();
        AddCollision(1, b, nullptr, 0, CONTACT_OWNTEST, &point, &h, &ownVelocity, sA, &n, pB);
        b->WakeUp();
        const BK3DVECTOR minusN = VScale(n, -1.0f);
        b->AddCollision(1, this, nullptr, 0, 0, &point, &g, &candidateVelocity, sB, &minusN, pA);
    } else {
        AddCollision(0, b, nullptr, 0, CONTACT_OWNTEST, &point, &h, &ownVelocity, sA, &n, FIXED_PENETRATION);
    }
}
