// One physics step of a dynamic object: the collision block, the swap of the
// two states, the integration, forces, impulses, accelerations and rest.
#include <cmath>
#include <utility>

#include "dynobj.h"
#include "vecops.h"

namespace {

bool IsZero(const BK3DVECTOR& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// Per component: force += velocity * factor * mass, formed in double precision.
void AddDamping(BK3DVECTOR& force, const BK3DVECTOR& velocity, double factor, double mass)
{
    // The damping constants are negative, so each term opposes the velocity. For mass 1000,
    // velocity 10 and PHYS_FREE_DAMPING -0.1, the force gains -1000.
    force.x += static_cast<float>(velocity.x * factor * mass);
    force.y += static_cast<float>(velocity.y * factor * mass);
    force.z += static_cast<float>(velocity.z * factor * mass);
}

bool AllBelow(const BK3DVECTOR& v, float limit)
{
    // The test is strict and per component, so a body moving at 1.9 on each axis counts as slow
    // although its speed is about 3.3.
    return std::fabs(v.x) < limit && std::fabs(v.y) < limit && std::fabs(v.z) < limit;
}

}  // namespace

void BK3DDYNAMICOBJECT::IntegratePhysics(float dt)
{
    // A body that is off or resting still drops any forces and impulses added meanwhile, and it
    // skips the collision pass.
    if (!PhysicsOn || CurrState->Resting) {
        ClearForces();
        ClearImpulses();
        return;
    }
    // The collision timers advance by the previous step's dt. The collision pass then runs on the
    // last step's state, before the swap.
    if (CollisionOn) {
        const float t = CurrState->LastIntegrationStep;
        CollData.TimeSinceResponse += t;
        CollData.TimeSinceSound += t;
        CollData.TimeSinceImpact += t;
        CollData.TimeSinceDeformation += t;
        CheckCollisionCandidates();
        CollisionResponse();
        CollisionHook();
        CollisionSoundHandler();
        ImpactHandler();
        ResetCollisionData();
    }
    // After the swap, the old current state is read as PrevState and the new current one is
    // written from it by explicit Euler. For example, dt 0.01 with velocity (10,0,0) at the origin
    // gives position (0.1,0,0).
    std::swap(CurrState, PrevState);
    PHYSICSSTATE& c = *CurrState;
    const PHYSICSSTATE& p = *PrevState;
    c.StepAcceleration = BK3DVECTOR(0, 0, 0);
    c.LastIntegrationStep = dt;
    c.Position = VAdd(VScale(p.Velocity, dt), p.Position);
    // IntegrateOrientation reads c.LastIntegrationStep, so dt has to be stored first.
    IntegrateOrientation();
    // World inertia follows the new orientation before ComputeAccelerations uses it.
    UpdateWorldInertia();
    c.Velocity = VAdd(VScale(p.Acceleration, dt), p.Velocity);
    c.AngularVelocity = VAdd(VScale(p.AngularAcceleration, dt), p.AngularVelocity);
    LimitVector(c.Velocity, PHYS_LIMIT_VELOCITY);
    LimitVector(c.AngularVelocity, PHYS_LIMIT_ANGULARVELOCITY);
    // Gravity and damping act on the new velocity. Impulses then change that velocity, and the
    // next step's accelerations come from the summed forces.
    ApplyForces();
    ApplyImpulses();
    ComputeAccelerations();
    // The accumulators are cleared only after the accelerations are computed, so anything added
    // later counts toward the next step.
    ClearForces();
    ClearImpulses();
    if (!c.Resting)
        UpdateResting(dt);
    Moved = 1;
}

void BK3DDYNAMICOBJECT::IntegrateOrientation()
{
    PHYSICSSTATE& c = *CurrState;
    const PHYSICSSTATE& p = *PrevState;
    const BK3DQUATERNION q = p.Orientation;
    const float a = p.AngularVelocity.x, b = p.AngularVelocity.y, cz = p.AngularVelocity.z;
    // A first-order quaternion update from the previous orientation and angular velocity over half
    // of dt. With zero angular velocity the orientation is unchanged.
    const float h = 0.5f * c.LastIntegrationStep;
    c.Orientation.w = q.w - (q.x * a + q.y * b + q.z * cz) * h;
    c.Orientation.x = q.x + (q.w * a - q.z * b + q.y * cz) * h;
    c.Orientation.y = q.y + (q.z * a + q.w * b - q.x * cz) * h;
    c.Orientation.z = q.z + (q.x * b - q.y * a + q.w * cz) * h;
    float n = c.Orientation.x * c.Orientation.x + c.Orientation.y * c.Orientation.y +
              c.Orientation.z * c.Orientation.z + c.Orientation.w * c.Orientation.w;
    // The quaternion is renormalised only when its squared norm leaves 0.9999 to 1.0001. n is then
    // recomputed and passed to MatrixFromQuaternion.
    if (n < PHYS_QUATERNION_LOW || n > PHYS_QUATERNION_HIGH) {
        const float s = std::sqrt(n);
        c.Orientation.x /= s, c.Orientation.y /= s, c.Orientation.z /= s, c.Orientation.w /= s;
        n = c.Orientation.x * c.Orientation.x + c.Orientation.y * c.Orientation.y + c.Orientation.z * c.Orientation.z +
            c.Orientation.w * c.Orientation.w;
    }
    MatrixFromQuaternion(c.OrientationMatrix, c.Orientation, n);
}

void BK3DDYNAMICOBJECT::ApplyForces()
{
    if (GravityOn)
        ApplyGravity();
    // Contact damping replaces free damping while the body is in contact. Gravity applies in both
    // cases.
    if (InContact)
        ApplyContactDamping();
    else
        ApplyDamping();
}

void BK3DDYNAMICOBJECT::ApplyGravity()
{
    CurrState->Force.y -= Gravity * Mass;
    LimitVector(CurrState->Force, PHYS_LIMIT_FORCE);
}

void BK3DDYNAMICOBJECT::ApplyDamping()
{
    PHYSICSSTATE& c = *CurrState;
    AddDamping(c.Force, c.Velocity, PHYS_FREE_DAMPING, Mass);
    // The damped force is clamped to the larger PHYS_LIMIT_DAMPEDFORCE, so it can exceed the
    // 150000 that ApplyGravity allowed. Torque is not clamped here.
    LimitVector(c.Force, PHYS_LIMIT_DAMPEDFORCE);
    AddDamping(c.Torque, c.AngularVelocity, PHYS_FREE_ANGULAR_DAMPING, Mass);
}

void BK3DDYNAMICOBJECT::ApplyContactDamping()
{
    PHYSICSSTATE& c = *CurrState;
    // Contact drag scales with the material's friction. With friction 0.5 the force gains -7.5
    // times mass times velocity.
    const double f = MaterialTable[Material].Friction;
    AddDamping(c.Force, c.Velocity, f * PHYS_CONTACT_DAMPING, Mass);
    LimitVector(c.Force, PHYS_LIMIT_DAMPEDFORCE);
    AddDamping(c.Torque, c.AngularVelocity, f * PHYS_CONTACT_ANGULAR_DAMPING, Mass);
}

void BK3DDYNAMICOBJECT::ApplyImpulses()
{
    PHYSICSSTATE& c = *CurrState;
    // The linear impulse changes velocity by the impulse divided by mass. Divided once more by dt,
    // it also enters StepAcceleration as an acceleration over this step.
    c.Velocity = VAdd(c.Velocity, VScale(c.LinearImpulse, 1.0f / Mass));
    if (c.LastIntegrationStep > 0) {
        c.StepAcceleration = VAdd(c.StepAcceleration, VScale(c.LinearImpulse, 1.0f / (Mass * c.LastIntegrationStep)));
        LimitVector(c.StepAcceleration, PHYS_LIMIT_VELOCITY);
    }
    LimitVector(c.Velocity, PHYS_LIMIT_VELOCITY);
    if (IsZero(c.AngularImpulse))
        return;
    // The angular impulse is moved into body axes through the rows of Transformation and divided
    // by the principal moments. MatrixTransformPoint then moves it back to world axes.
    const float* e = Transformation;
    const BK3DVECTOR& j = c.AngularImpulse;
    BK3DVECTOR t(e[0] * j.x + e[1] * j.y + e[2] * j.z, e[4] * j.x + e[5] * j.y + e[6] * j.z,
                 e[8] * j.x + e[9] * j.y + e[10] * j.z);
    t = BK3DVECTOR(t.x / c.BodyInertia[0], t.y / c.BodyInertia[1], t.z / c.BodyInertia[2]);
    MatrixTransformPoint(e, t);
    c.AngularVelocity = VAdd(c.AngularVelocity, t);
    LimitVector(c.AngularVelocity, PHYS_LIMIT_ANGULARVELOCITY);
}

void BK3DDYNAMICOBJECT::ComputeAccelerations()
{
    PHYSICSSTATE& c = *CurrState;
    c.Acceleration = VScale(c.Force, 1.0f / Mass);
    LimitVector(c.Acceleration, PHYS_LIMIT_VELOCITY);
    if (c.LastIntegrationStep > 0) {
        c.StepAcceleration = VAdd(c.StepAcceleration, VScale(c.Force, 1.0f / Mass));
        LimitVector(c.StepAcceleration, PHYS_LIMIT_VELOCITY);
    }
    // Zero torque sets angular acceleration to zero outright, which also skips the w x L term.
    if (IsZero(c.Torque)) {
        c.AngularAcceleration = BK3DVECTOR(0, 0, 0);
        return;
    }
    const BK3DVECTOR& w = c.AngularVelocity;
    const float* W = c.WorldInertia;
    const float* V = c.InvWorldInertia;
    // l is the world inertia times w, read from the upper triangle. Entries 1, 2 and 6 stand in
    // for their mirrored entries.
    const BK3DVECTOR l(W[0] * w.x + W[1] * w.y + W[2] * w.z, W[1] * w.x + W[5] * w.y + W[6] * w.z,
                       W[2] * w.x + W[6] * w.y + W[10] * w.z);
    // The stored angular velocity and torque are the negatives of the physical
    // ones (points are row vectors of the orientation, and a torque is r x F
    // with r from the point to the centre of mass), so Euler's equation
    // I dw/dt = T - w x L reads, in stored terms, Torque + w x L.
    const BK3DVECTOR u = VAdd(c.Torque, VCross(w, l));
    // Multiplies u by the inverse world inertia, again reading only its upper triangle.
    c.AngularAcceleration = BK3DVECTOR(V[0] * u.x + V[1] * u.y + V[2] * u.z, V[1] * u.x + V[5] * u.y + V[6] * u.z,
                                       V[2] * u.x + V[6] * u.y + V[10] * u.z);
    LimitVector(c.AngularAcceleration, PHYS_LIMIT_ANGULARACCELERATION);
}

void BK3DDYNAMICOBJECT::UpdateResting(float dt)
{
    PHYSICSSTATE& c = *CurrState;
    // While both velocities are slow on every axis, the timer runs down from PHYS_REST_TIME (3 s).
    // With 1 s or less left, velocities are also scaled each step by 1/(1+15dt), about 0.87 at dt
    // 0.01. At 0 the body rests. A fast step does not refill the timer here.
    if (AllBelow(c.Velocity, PHYS_REST_SPEED) && AllBelow(c.AngularVelocity, PHYS_REST_SPEED)) {
        c.RestTimer -= dt;
        if (c.RestTimer <= 1.0f) {
            const float k = 1.0f / (1.0f + PHYS_REST_SLOWDOWN * dt);
            c.Velocity = VScale(c.Velocity, k);
            c.AngularVelocity = VScale(c.AngularVelocity, k);
        }
        if (c.RestTimer <= 0) {
            c.RestTimer = 0;
            c.Resting = 1;
            UpdateLighting(true);
        }
    }
    // Independently of the timer, the body is frozen at once when Position.y lies more than
    // PHYS_FALLTHROUGH_DEPTH (30) below its track field height. For example, a field height of 5
    // and Position.y -26 freezes it.
    if (TrackLocation && TrackLocation->CurrentField && DynamicsTrack && DynamicsTrack->Is3DDataAssociated()) {
        const float h = DynamicsTrack->GetFieldHeight(TrackLocation->FieldX, TrackLocation->FieldY);
        if (h - PHYS_FALLTHROUGH_DEPTH > Position.y) {
            c.Resting = 1;
            c.RestTimer = 0;
            UpdateLighting(true);
        }
    }
}
