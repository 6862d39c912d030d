// Switches, mass and inertia, forces, impulses and velocities of the rigid body.
#include "dynobj.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "vecops.h"

namespace {

const float INERTIA_DIVISOR = 12.0f;

bool IsZero(const BK3DVECTOR& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

// Each component is clamped on its own, so cutting one component can change the vector's
// direction.
void LimitVector(BK3DVECTOR& v, float limit)
{
    for (float* c : {&v.x, &v.y, &v.z}) {
        if (*c < -limit)
            *c = -limit;
        else if (*c > limit)
            *c = limit;
    }
}

void BK3DDYNAMICOBJECT::SetPhysicsState(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    // Switching on a body that is already on does nothing. Every other call, including switching
    // off while already off, zeroes forces, accelerations, impulses and velocities.
    if (state == 1 && PhysicsOn == 1)
        return;
    ClearForces();
    ClearAccelerations();
    ClearImpulses();
    ClearVelocities();
    // Resting is set even when physics is switched on. IntegratePhysics therefore does nothing
    // until WakeUp, or an added force or impulse, clears it.
    CurrState->Resting = 1;
    CurrState->RestTimer = PHYS_REST_TIME;
    PhysicsOn = state;
}

void BK3DDYNAMICOBJECT::SetGravityState(uint8_t state)
{
    BKASSERT_TEXT(state == 0 || state == 1, "state == 0 || state == 1");
    GravityOn = state;
}

void BK3DDYNAMICOBJECT::WakeUp()
{
    // Both states are woken because IntegratePhysics swaps them, and the state that becomes
    // current next is the present previous one.
    for (PHYSICSSTATE& s : State) {
        s.Resting = 0;
        s.RestTimer = PHYS_REST_TIME;
    }
}

void BK3DDYNAMICOBJECT::SetMass(float mass)
{
    BKASSERT_TEXT(!AttachedToGround, "!AttachedToGround");
    BKASSERT_TEXT(mass > 0, "mass > 0");
    Mass = mass;
    // Each axis gets the inertia of a solid box, mass times the sum of the squares of the two
    // other extents divided by 12, then scaled by Physics.TOIModifier. For mass 12, Height 2 and
    // Depth 1, axis 0 gets (4+1)*1 = 5 before the modifier.
    const float share = Mass / INERTIA_DIVISOR;
    PHYSICSSTATE& c = *CurrState;
    c.BodyInertia[0] = (Height * Height + Depth * Depth) * share * BKValue->GetValue("Physics.TOIModifier");
    c.BodyInertia[1] = (Length * Length + Depth * Depth) * share * BKValue->GetValue("Physics.TOIModifier");
    c.BodyInertia[2] = (Length * Length + Height * Height) * share * BKValue->GetValue("Physics.TOIModifier");
    // The 4x4 identity keeps its off-diagonal zeros, and only entries 0, 5 and 10 are replaced by
    // reciprocals. This requires each BodyInertia value to be nonzero.
    MatrixIdentity(c.InvBodyInertia);
    for (int i = 0; i < 3; ++i)
        c.InvBodyInertia[i * 5] = 1.0f / c.BodyInertia[i];
    UpdateWorldInertia();
}

void BK3DDYNAMICOBJECT::UpdateWorldInertia()
{
    // Turns the three body moments into a symmetric world inertia using the orientation matrix and
    // fills the mirrored off-diagonal pairs. It then inverts that matrix into InvWorldInertia.
    // Translations are cleared, so only the 3x3 part carries values.
    PHYSICSSTATE& c = *CurrState;
    const float* m = c.OrientationMatrix;
    const float ix = c.BodyInertia[0], iy = c.BodyInertia[1], iz = c.BodyInertia[2];
    float* w = c.WorldInertia;
    w[0] = m[0] * m[0] * ix + m[4] * m[4] * iy + m[8] * m[8] * iz;
    w[5] = m[1] * m[1] * ix + m[5] * m[5] * iy + m[9] * m[9] * iz;
    w[10] = m[2] * m[2] * ix + m[6] * m[6] * iy + m[10] * m[10] * iz;
    w[1] = w[4] = -(m[4] * m[5] * (iz - iy) + m[0] * m[1] * (iz - ix));
    w[6] = w[9] = -(m[5] * m[6] * (iz - iy) + m[1] * m[2] * (iz - ix));
    w[2] = w[8] = -(m[4] * m[6] * (iz - iy) + m[0] * m[2] * (iz - ix));
    MatrixClearTranslation(w);
    MatrixInvertSymmetric3x3(c.InvWorldInertia, w);
    MatrixClearTranslation(c.InvWorldInertia);
}

void BK3DDYNAMICOBJECT::AddForce(const BK3DVECTOR& f)
{
    // Every Add function drops its input while physics is off, so forces given to a disabled body
    // are lost rather than queued.
    if (!PhysicsOn)
        return;
    CurrState->Resting = 0;
    CurrState->Force = VAdd(CurrState->Force, f);
    // The running total is clamped to PHYS_LIMIT_FORCE per component after each addition.
    LimitVector(CurrState->Force, PHYS_LIMIT_FORCE);
}

void BK3DDYNAMICOBJECT::AddRelativeForce(const BK3DVECTOR& f)
{
    if (!PhysicsOn)
        return;
    // The force is converted from body axes to world axes by the orientation matrix before it is
    // added.
    AddForce(VTransform(CurrState->OrientationMatrix, f));
}

void BK3DDYNAMICOBJECT::AddForceAtPoint(const BK3DVECTOR& p, const BK3DVECTOR& f)
{
    if (!PhysicsOn)
        return;
    PHYSICSSTATE& c = *CurrState;
    c.Resting = 0;
    // r runs from p to the body position, which is the sign convention the stored torque and
    // angular terms use throughout.
    const BK3DVECTOR r = VSub(c.Position, p);
    c.Force = VAdd(c.Force, f);
    // A force applied at the body position adds no torque, so the cross product is skipped.
    if (!IsZero(r)) {
        c.Torque = VAdd(c.Torque, VCross(r, f));
        LimitVector(c.Torque, PHYS_LIMIT_TORQUE);
    }
    LimitVector(c.Force, PHYS_LIMIT_FORCE);
}

void BK3DDYNAMICOBJECT::AddImpulse(const BK3DVECTOR& j)
{
    if (!PhysicsOn)
        return;
    CurrState->Resting = 0;
    CurrState->LinearImpulse = VAdd(CurrState->LinearImpulse, j);
    LimitVector(CurrState->LinearImpulse, PHYS_LIMIT_VELOCITY);
}

void BK3DDYNAMICOBJECT::AddRelativeImpulse(const BK3DVECTOR& j)
{
    if (!PhysicsOn)
        return;
    AddImpulse(VTransform(CurrState->OrientationMatrix, j));
}

void BK3DDYNAMICOBJECT::AddImpulseAtPoint(const BK3DVECTOR& p, const BK3DVECTOR& j)
{
    if (!PhysicsOn)
        return;
    PHYSICSSTATE& c = *CurrState;
    c.Resting = 0;
    const BK3DVECTOR r = VSub(c.Position, p);
    c.LinearImpulse = VAdd(c.LinearImpulse, j);
    LimitVector(c.LinearImpulse, PHYS_LIMIT_VELOCITY);
    if (!IsZero(r)) {
        c.AngularImpulse = VAdd(c.AngularImpulse, VCross(r, j));
        LimitVector(c.AngularImpulse, PHYS_LIMIT_VELOCITY);
    }
}

void BK3DDYNAMICOBJECT::ClearForces() { CurrState->Force = CurrState->Torque = BK3DVECTOR(0, 0, 0); }
void BK3DDYNAMICOBJECT::ClearImpulses() { CurrState->LinearImpulse = CurrState->AngularImpulse = BK3DVECTOR(0, 0, 0); }
void BK3DDYNAMICOBJECT::ClearAccelerations()
{
    CurrState->Acceleration = CurrState->AngularAcceleration = BK3DVECTOR(0, 0, 0);
}
void BK3DDYNAMICOBJECT::ClearVelocities() { CurrState->Velocity = CurrState->AngularVelocity = BK3DVECTOR(0, 0, 0); }

// Adds the rotational part, the cross product of (p - Position) with AngularVelocity, in the same
// reversed order as the stored angular quantities.
BK3DVECTOR BK3DDYNAMICOBJECT::GetPointVelocity(const BK3DVECTOR& p) const
{
    return VAdd(CurrState->Velocity, VCross(VSub(p, CurrState->Position), CurrState->AngularVelocity));
}

void BK3DDYNAMICOBJECT::SetVelocity(const BK3DVECTOR& v)
{
    // The velocity is written to both states so that current and previous agree across the next
    // swap.
    for (PHYSICSSTATE& s : State)
        s.Velocity = v;
}

void BK3DDYNAMICOBJECT::SetAngularVelocity(const BK3DVECTOR& w)
{
    for (PHYSICSSTATE& s : State)
        s.AngularVelocity = w;
}

void BK3DDYNAMICOBJECT::ScaleVelocities(float factor)
{
    // factor is the fraction removed, not the fraction kept: 0.25 leaves 75% of both velocities.
    // Only the current state changes.
    CurrState->Velocity = VScale(CurrState->Velocity, 1 - factor);
    CurrState->AngularVelocity = VScale(CurrState->AngularVelocity, 1 - factor);
}
