// The collision response: impulses with friction for the contacts of a step,
// strongest first, and the consequences of the strongest contact (explosive
// objects explode, breakable tile meshes break).
#include <cmath>

#include "dynhooks.h"
#include "dynobj.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "tiledamage.h"
#include "vecops.h"

namespace {

// Contacts whose residual closing velocity is not above this get no impulse, and once none is left
// the response ends.
const float RESPONSE_MIN_CLOSING = 0.03f;
// On the first pass, a contact without any CONTACT_LANDING_MASK flag that closes faster than this
// (and faster than earlier such contacts) also moves MaxCollPointLocal to its point.
const float RESPONSE_STRONG_CLOSING = 2.0f;
// A dynamic contact closing at or below this applies only DYNAMIC_SPIN_SHARE of its angular
// change: at a closing speed of 5, the spin change is 0.3 of the full value.
const float DYNAMIC_SPIN_LIMIT = 10.0f;
const float DYNAMIC_SPIN_SHARE = 0.3f;
// Momentum (mass times strongest closing velocity) at which a detail mesh breaks, and also the
// momentum its contacts keep after the break.
const float TILE_BREAK_MOMENTUM = 4000.0f;
// A dynamic contact's impulse counts the partner's mass, but only this object
// moves: opposite contacts (an object squeezed between two others) hand their
// closing velocity to and fro without end. The response stops after this many
// impulses.
const int MAX_RESPONSE_ITERATIONS = MAX_COLL;
// Scales the Physics.ExplosiveObjectImpulse value, and gives the radius, for the explosion spawned
// when an explosive dynamic object is struck.
const float EXPLOSION_IMPULSE_SCALE = 30.0f;
const float EXPLOSION_RADIUS = 14.0f;
// Class names tested with BelongsTo: a breakable candidate must be a field object, and a car
// partner is passed on to ExplosionHook.
const char* const CLASSNAME_FIELDOBJECT = "BK3DFIELDOBJECT";
const char* const CLASSNAME_CAROBJECT = "BK3DCAROBJECT";

// Multiplies v by the upper-left 3x3 of a row-major 4x4 matrix (indices 0-2, 4-6, 8-10); used here
// with the world inverse inertia.
BK3DVECTOR Mul3(const float* m, const BK3DVECTOR& v)
{
    return BK3DVECTOR(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                      m[8] * v.x + m[9] * v.y + m[10] * v.z);
}

}  // namespace

void BK3DDYNAMICOBJECT::CollisionResponse()
{
    // With no contacts, InContact stays untouched; any contact sets it, even when none closes fast
    // enough to get an impulse.
    if (CollData.NumColl == 0)
        return;
    InContact = 1;
    // Each pass resolves the one contact with the largest residual closing velocity, then updates
    // the residuals of the others, so contacts are handled strongest first.
    for (int iteration = 0; iteration < MAX_RESPONSE_ITERATIONS; ++iteration) {
        float best = RESPONSE_MIN_CLOSING, second = RESPONSE_STRONG_CLOSING;
        int chosen = -1;
        for (int i = 0; i < CollData.NumColl; ++i) {
            const SINGLECOLLDATA& k = CollData.Coll[i];
            if (k.ResidualCollVelocity > best) {
                best = k.ResidualCollVelocity;
                chosen = i;
                // MaxCollPointLocal ends at the point written last: the running best of the latest
                // pass or, on the first pass, a later strong non-landing contact.
                CollData.MaxCollPointLocal = WorldToObject(k.Point);
                CollData.TimeSinceResponse = 0;
            }
            if (iteration == 0 && (k.ContactFlags & CONTACT_LANDING_MASK) == 0 && k.ResidualCollVelocity > second) {
                second = k.ResidualCollVelocity;
                CollData.MaxCollPointLocal = WorldToObject(k.Point);
                CollData.TimeSinceResponse = 0;
            }
        }
        if (chosen < 0)
            return;
        // The first pass records the strongest contact and handles its consequences before any
        // impulse, so after a tile break this solve already works on the scaled velocities.
        if (iteration == 0) {
            CollData.MaxCollVelocity = best;
            CollData.MaxCollVelocityIndex = static_cast<int16_t>(chosen);
            HandleExplosiveCollision();
        }
        PHYSICSSTATE& s = *CurrState;
        const SINGLECOLLDATA& c = CollData.Coll[chosen];
        const BK3DVECTOR r = VSub(c.Point, s.Position);
        const BK3DVECTOR d[3] = {c.Normal, c.Tangent1, c.Tangent2};
        const float* m = s.InvWorldInertia;
        BK3DVECTOR dr[3], k[3];
        for (int i = 0; i < 3; ++i) {
            dr[i] = VCross(d[i], r);
            k[i] = Mul3(m, dr[i]);
        }
        // w is the summed inverse mass: a dynamic partner's mass softens the impulse, but only
        // this object's velocity changes below.
        float w = 1.0f / Mass;
        if (c.IsDynamic == 1)
            w += 1.0f / static_cast<BK3DDYNAMICOBJECT*>(c.Candidate)->GetMass();
        // K maps an impulse along the normal and both tangents to the resulting velocity change
        // along them at the contact point.
        float K[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                K[i][j] = VDot(dr[i], k[j]) + (i == j ? w : 0.0f);
        // Gaussian elimination without pivoting: normal, first tangent, second tangent.
        float a[3][4] = {{K[0][0], K[0][1], K[0][2], c.ResidualCollVelocity},
                         {K[1][0], K[1][1], K[1][2], -c.TangentVelocity1},
                         {K[2][0], K[2][1], K[2][2], -c.TangentVelocity2}};
        // The right-hand side removes the residual normal closing velocity and cancels both
        // tangential slips, which is full sticking friction.
        for (int p = 0; p < 3; ++p)
            for (int row = p + 1; row < 3; ++row) {
                const float f = a[row][p] / a[p][p];
                for (int col = p; col < 4; ++col)
                    a[row][col] -= f * a[p][col];
            }
        float j[3];
        // Back substitution yields j[0], the normal impulse, and j[1] and j[2], the tangential
        // impulses.
        for (int row = 2; row >= 0; --row) {
            float v = a[row][3];
            for (int col = row + 1; col < 3; ++col)
                v -= a[row][col] * j[col];
            j[row] = v / a[row][row];
        }
        float jn = j[0], j1 = j[1], j2 = j[2];
        const float mu = Friction;
        const float jt = std::sqrt(j1 * j1 + j2 * j2);
        // When the sticking impulse leaves the friction cone, the tangential impulse is moved to
        // the cone edge in the same direction and the normal impulse is re-solved: with mu 0.5, jn
        // 1, j1 1 and j2 0, jt is 1 > 0.5, so jn2 = residual / (K00 + 0.5*K01) and j1 becomes
        // 0.5*jn2.
        if (mu * jn < jt && jt > 0) {
            const float jn2 = c.ResidualCollVelocity / (K[0][0] + mu * (K[0][1] * j1 + K[0][2] * j2) / jt);
            if (jn2 >= 0) {
                j1 = j1 * mu * jn2 / jt;
                j2 = j2 * mu * jn2 / jt;
                jn = jn2;
            } else {
                // A negative re-solved normal impulse drops friction entirely and applies twice
                // the normal-only impulse instead.
                jn = 2.0f * c.ResidualCollVelocity / K[0][0];
                j1 = j2 = 0;
            }
        }
        // The linear change uses this object's mass alone; the angular change reuses k, which is
        // the inverse inertia times d x r.
        const BK3DVECTOR dv = VScale(VAdd(VAdd(VScale(d[0], jn), VScale(d[1], j1)), VScale(d[2], j2)), 1.0f / Mass);
        s.Velocity = VAdd(s.Velocity, dv);
        const BK3DVECTOR dw = VAdd(VAdd(VScale(k[0], jn), VScale(k[1], j1)), VScale(k[2], j2));
        const bool gentleDynamic = c.IsDynamic == 1 && c.ResidualCollVelocity <= DYNAMIC_SPIN_LIMIT;
        s.AngularVelocity = VAdd(s.AngularVelocity, gentleDynamic ? VScale(dw, DYNAMIC_SPIN_SHARE) : dw);
        LimitVector(s.Velocity, PHYS_LIMIT_VELOCITY);
        LimitVector(s.AngularVelocity, PHYS_LIMIT_ANGULARVELOCITY);
        // Every other contact that is still closing loses the velocity this impulse adds at its
        // point. The chosen contact is included, and its residual ends near zero. Contacts below
        // RESPONSE_MIN_CLOSING, or NaN, are left alone.
        for (int i = 0; i < CollData.NumColl; ++i) {
            SINGLECOLLDATA& o = CollData.Coll[i];
            if (!(o.ResidualCollVelocity >= RESPONSE_MIN_CLOSING))
                continue;
            const BK3DVECTOR u = VAdd(dv, VCross(VSub(o.Point, s.Position), dw));
            o.ResidualCollVelocity -= VDot(o.Normal, u);
            o.TangentVelocity1 -= VDot(o.Tangent1, u);
            o.TangentVelocity2 -= VDot(o.Tangent2, u);
        }
    }
}

void BK3DDYNAMICOBJECT::HandleExplosiveCollision()
{
    // Runs from the first response pass, after MaxCollVelocityIndex names the strongest contact.
    BKASSERT_TEXT(CollData.MaxCollVelocityIndex != -1, "CollData.MaxCollVelocityIndex != -1");
    SINGLECOLLDATA& c = CollData.Coll[CollData.MaxCollVelocityIndex];
    if (c.IsDynamic == 1) {
        auto* other = static_cast<BK3DDYNAMICOBJECT*>(c.Candidate);
        // At least one party must be explosive and not yet exploded; both then share a single
        // explosion at the contact point.
        const bool ownExplodes = Material == OBJMAT_EXPLOSIVE && !IsExploded();
        const bool otherExplodes = other->GetMaterial() == OBJMAT_EXPLOSIVE && !other->IsExploded();
        if (!ownExplodes && !otherExplodes)
            return;
        if (SpawnExplosionHook)
            SpawnExplosionHook(c.Point, BK3DVECTOR(0, 0, 0), EXPLO_NORMAL,
                               BKValue->GetValue("Physics.ExplosiveObjectImpulse") * EXPLOSION_IMPULSE_SCALE,
                               EXPLOSION_RADIUS);
        if (Material == OBJMAT_EXPLOSIVE) {
            SetExploded(1);
            // ExplosionHook receives the exploding object and its partner, plus the partner a
            // second time only when it is a car object, otherwise null.
            if (ExplosionHook)
                ExplosionHook(this, other, other->BelongsTo(CLASSNAME_CAROBJECT) ? other : nullptr);
        }
        if (other->GetMaterial() == OBJMAT_EXPLOSIVE) {
            other->SetExploded(1);
            if (ExplosionHook)
                ExplosionHook(other, this, BelongsTo(CLASSNAME_CAROBJECT) ? this : nullptr);
        }
        return;
    }
    // Only a static contact on a detail mesh can break it, and only at a momentum of at least
    // TILE_BREAK_MOMENTUM; the negated comparison also rejects NaN.
    if (!c.Mesh || !(c.Mesh->Flags & MESHFLAG_DETAIL) || !(CollData.MaxCollVelocity * Mass >= TILE_BREAK_MOMENTUM))
        return;
    BKASSERT_TEXT(c.Candidate->BelongsTo(CLASSNAME_FIELDOBJECT),
                  "CollData.Coll[CollData.MaxCollVelocityIndex].Candidate->BelongsTo( \"BK3DFIELDOBJECT\" )");
    BK3DMESH* mesh = c.Mesh;
    DamageMesh(static_cast<BK3DPOLYGONOBJECT*>(c.Candidate), mesh, 0, this);
    // Contacts on the broken mesh are scaled so the strongest keeps exactly TILE_BREAK_MOMENTUM:
    // mass 1000 at 8 gives 8000, so f = (4000/1000)/8 = 0.5, which halves every velocity of those
    // contacts.
    const float f = (TILE_BREAK_MOMENTUM / Mass) / CollData.MaxCollVelocity;
    CollData.MaxCollVelocity *= f;
    for (int i = 0; i < CollData.NumColl; ++i) {
        SINGLECOLLDATA& o = CollData.Coll[i];
        if (o.Mesh != mesh)
            continue;
        o.CollVelocity *= f;
        o.ResidualCollVelocity *= f;
        o.TangentVelocity1 *= f;
        o.TangentVelocity2 *= f;
        o.PointVelocity = VScale(o.PointVelocity, f);
        o.ObjectVelocity = VScale(o.ObjectVelocity, f);
    }
}
