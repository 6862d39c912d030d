/*
 * Gathers what one integration step reads and writes: the pose, rest tracking, velocities, the
 * force and impulse accumulators, and inertia in body and world frames. A dynamic object holds two
 * of these and swaps them each step, reading one and writing the other.
 */
#pragma once
// PHYSICSSTATE: one rigid-body state of a dynamic object, and the fixed limits
// that hold the physics quantities in range.

#include <cstdint>

#include "matrix.h"
#include "vector.h"

constexpr float PHYS_GRAVITY = 16.0f;
constexpr float PHYS_LIMIT_VELOCITY = 1000000.0f;  // also accelerations and impulses
constexpr float PHYS_LIMIT_ANGULARVELOCITY = 24.0f;
constexpr float PHYS_LIMIT_ANGULARACCELERATION = 100.0f;
constexpr float PHYS_LIMIT_FORCE = 150000.0f;
constexpr float PHYS_LIMIT_DAMPEDFORCE = 1000000.0f;
constexpr float PHYS_LIMIT_TORQUE = 500000.0f;
constexpr float PHYS_REST_SPEED = 2.0f;
constexpr float PHYS_REST_TIME = 3.0f;
constexpr float PHYS_REST_SLOWDOWN = 15.0f;
constexpr float PHYS_FALLTHROUGH_DEPTH = 30.0f;
constexpr float PHYS_FREE_DAMPING = -0.1f;
constexpr float PHYS_FREE_ANGULAR_DAMPING = -0.5f;
constexpr float PHYS_CONTACT_DAMPING = -15.0f;
constexpr float PHYS_CONTACT_ANGULAR_DAMPING = -7.5f;
constexpr float PHYS_QUATERNION_LOW = 0.9999f;
constexpr float PHYS_QUATERNION_HIGH = 1.0001f;

struct PHYSICSSTATE {
    // The dt of the step that produced this state. The next IntegratePhysics adds it to the
    // collision timers.
    float LastIntegrationStep = 0;
    BK3DVECTOR Position{0, 0, 0};
    BK3DQUATERNION Orientation;
    BK3DMATRIX OrientationMatrix;
    uint8_t Resting = 0;
    float RestTimer = 0;
    BK3DVECTOR Velocity{0, 0, 0};
    BK3DVECTOR AngularVelocity{0, 0, 0};
    BK3DVECTOR Acceleration{0, 0, 0};
    BK3DVECTOR AngularAcceleration{0, 0, 0};
    BK3DVECTOR Force{0, 0, 0};
    BK3DVECTOR Torque{0, 0, 0};
    BK3DVECTOR LinearImpulse{0, 0, 0};
    BK3DVECTOR AngularImpulse{0, 0, 0};
    // The velocity change rate of one step, built from impulses divided by mass times dt plus
    // forces divided by mass. It is reset at the start of each step.
    BK3DVECTOR StepAcceleration{0, 0, 0};
    // Principal moments about the body's three axes. InvBodyInertia holds their reciprocals on its
    // diagonal.
    float BodyInertia[3] = {0, 0, 0};
    BK3DMATRIX InvBodyInertia;
    BK3DMATRIX WorldInertia;
    BK3DMATRIX InvWorldInertia;
};

// Each component held to -limit .. limit.
void LimitVector(BK3DVECTOR& v, float limit);
