// The rigid body of a dynamic object: where its model stands for its centre of
// mass, the inertia of a box of three different sides, and forces and impulses
// from the outside.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dynfixture.h"
#include "dynscene.h"
#include "matrix.h"
#include "vecops.h"
#include "world.h"

namespace {

// A body that feels only what it is given: no gravity, no damping.
class LoneBody : public BK3DDYNAMICOBJECT {
public:
    using BK3DDYNAMICOBJECT::BK3DDYNAMICOBJECT;
    void ApplyForces() override {}
};

// A box of 2 x 1 x 0.5 and mass 12, its centre of mass off its middle, turned
// and placed off the origin, awake with physics on.
LoneBody* MakeBody(const std::string& name, const float* turn)
{
    auto* o = new LoneBody(name, 0);  // the world deletes it
    BuildBoxModel(*o, 1.0f, 0.5f, 0.25f);
    o->Material = OBJMAT_METAL;
    o->Mass = 12;
    o->CenterOfMass = BK3DVECTOR(0.3f, -0.2f, 0.1f);
    o->InitPhysics();
    o->GetCurrState()->Position = BK3DVECTOR(6, 4, -9);
    o->SetTransformation(turn);
    o->ApplyTransformation();
    o->UpdateWorldInertia();
    *o->GetPrevState() = *o->GetCurrState();
    o->SetPhysicsState(1);
    o->WakeUp();
    return o;
}

BK3DMATRIX Turn(float x, float y, float z)
{
    BK3DMATRIX m, r;
    MatrixRotationX(m, x);
    MatrixRotationY(r, y);
    MatrixMultiply(m, r);
    MatrixRotationZ(r, z);
    MatrixMultiply(m, r);
    return m;
}

BK3DVECTOR Mul3(const float* m, const BK3DVECTOR& v)
{
    return BK3DVECTOR(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
                      m[8] * v.x + m[9] * v.y + m[10] * v.z);
}

void ExpectNear(const BK3DVECTOR& a, const BK3DVECTOR& b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

float KineticEnergy(const BK3DDYNAMICOBJECT* o)
{
    const PHYSICSSTATE& s = *o->GetCurrState();
    return 0.5f * o->GetMass() * VDot(s.Velocity, s.Velocity) +
           0.5f * VDot(s.AngularVelocity, Mul3(s.WorldInertia, s.AngularVelocity));
}

const BK3DMATRIX Turns[] = {Turn(0, 64, 0), Turn(32, 0, 20), Turn(-50, 90, 13)};

// The model stands where its centre of mass is the body's position, and its
// axes are the turned model axes.
TEST_F(DynTest, ModelStandsAroundTheBodysCentreOfMass)
{
    int n = 0;
    for (const BK3DMATRIX& turn : Turns) {
        LoneBody* o = MakeBody("body" + std::to_string(n++), turn);
        ExpectNear(o->ObjectToWorld(o->CenterOfMass), BK3DVECTOR(6, 4, -9), 1e-4f, "centre " + std::to_string(n));
        const BK3DVECTOR origin = o->ObjectToWorld(BK3DVECTOR(0, 0, 0));
        ExpectNear(o->AxisX(), VSub(o->ObjectToWorld(BK3DVECTOR(1, 0, 0)), origin), 1e-4f, "x " + std::to_string(n));
        ExpectNear(o->AxisY(), VSub(o->ObjectToWorld(BK3DVECTOR(0, 1, 0)), origin), 1e-4f, "y " + std::to_string(n));
        ExpectNear(o->AxisZ(), VSub(o->ObjectToWorld(BK3DVECTOR(0, 0, 1)), origin), 1e-4f, "z " + std::to_string(n));
        EXPECT_NEAR(VDot(o->AxisX(), o->AxisY()), 0, 1e-5f) << n;
    }
}

// Moments (H² + D²), (L² + D²), (L² + H²) times mass / 12 and the database's
// factor 0.5; turned with the body, each model axis stays a principal axis.
TEST_F(DynTest, InertiaOfABoxOfThreeSidesTurnsWithIt)
{
    int n = 0;
    for (const BK3DMATRIX& turn : Turns) {
        LoneBody* o = MakeBody("body" + std::to_string(n++), turn);
        const PHYSICSSTATE& s = *o->GetCurrState();
        EXPECT_FLOAT_EQ(s.BodyInertia[0], 0.625f);
        EXPECT_FLOAT_EQ(s.BodyInertia[1], 2.125f);
        EXPECT_FLOAT_EQ(s.BodyInertia[2], 2.5f);
        const BK3DVECTOR axes[3] = {o->AxisX(), o->AxisY(), o->AxisZ()};
        for (int k = 0; k < 3; ++k) {
            ExpectNear(Mul3(s.WorldInertia, axes[k]), VScale(axes[k], s.BodyInertia[k]), 1e-4f,
                       "axis " + std::to_string(k) + " turn " + std::to_string(n));
            ExpectNear(Mul3(s.InvWorldInertia, Mul3(s.WorldInertia, axes[k])), axes[k], 1e-4f,
                       "inverse " + std::to_string(k) + " turn " + std::to_string(n));
        }
    }
}

// What the six operations add to the current state, held to their limits;
// without physics they add nothing.
TEST_F(DynTest, ForcesAndImpulsesGoToTheCurrentState)
{
    const BK3DVECTOR f(30, -20, 50);
    struct Case {
        const char* name;
        std::function<void(BK3DDYNAMICOBJECT*)> apply;
        std::function<BK3DVECTOR(const BK3DDYNAMICOBJECT*)> force, impulse;
    };
    auto none = [](const BK3DDYNAMICOBJECT*) { return BK3DVECTOR(0, 0, 0); };
    auto along = [](float x, float y, float z) {
        return [=](const BK3DDYNAMICOBJECT* o) {
            return VAdd(VAdd(VScale(o->AxisX(), x), VScale(o->AxisY(), y)), VScale(o->AxisZ(), z));
        };
    };
    auto world = [](BK3DVECTOR v) { return [=](const BK3DDYNAMICOBJECT*) { return v; }; };
    const Case cases[] = {
        {"force", [&](BK3DDYNAMICOBJECT* o) { o->AddForce(f); }, world(f), none},
        {"relative force", [&](BK3DDYNAMICOBJECT* o) { o->AddRelativeForce(f); }, along(30, -20, 50), none},
        {"force at point", [&](BK3DDYNAMICOBJECT* o) { o->AddForceAtPoint(BK3DVECTOR(7, 4, -9), f); }, world(f),
         none},
        {"force limit", [](BK3DDYNAMICOBJECT* o) { o->AddForce(BK3DVECTOR(2e5f, -3e5f, 0)); },
         world(BK3DVECTOR(150000, -150000, 0)), none},
        {"impulse", [&](BK3DDYNAMICOBJECT* o) { o->AddImpulse(f); }, none, world(f)},
        {"relative impulse", [&](BK3DDYNAMICOBJECT* o) { o->AddRelativeImpulse(f); }, none, along(30, -20, 50)},
        {"impulse at point", [&](BK3DDYNAMICOBJECT* o) { o->AddImpulseAtPoint(BK3DVECTOR(7, 4, -9), f); }, none,
         world(f)},
        {"impulse limit", [](BK3DDYNAMICOBJECT* o) { o->AddImpulse(BK3DVECTOR(0, 3e6f, 0)); }, none,
         world(BK3DVECTOR(0, 1e6f, 0))},
    };
    int n = 0;
    for (const Case& c : cases) {
        LoneBody* o = MakeBody("body" + std::to_string(n++), Turns[2]);
        o->GetCurrState()->Resting = 1;
        c.apply(o);
        EXPECT_EQ(o->IsResting(), 0) << c.name;
        ExpectNear(o->GetCurrState()->Force, c.force(o), 1e-3f, c.name);
        ExpectNear(o->GetCurrState()->LinearImpulse, c.impulse(o), 1e-3f, c.name);
        o->ClearForces();
        o->ClearImpulses();
        o->SetPhysicsState(0);
        c.apply(o);
        ExpectNear(o->GetCurrState()->Force, BK3DVECTOR(0, 0, 0), 0, std::string(c.name) + " off");
        ExpectNear(o->GetCurrState()->LinearImpulse, BK3DVECTOR(0, 0, 0), 0, std::string(c.name) + " off");
    }
}

// A push at a point of a body at rest, through its centre or off it: the body
// takes the push as momentum, and the energy it gains is half the push times
// the velocity the pushed point then has (the point gives way more when the
// push also turns the body). A force acts like the push force x step.
TEST_F(DynTest, PushAtAPointMovesAndTurnsTheBody)
{
    struct Case {
        bool force;
        BK3DVECTOR local;  // the pushed point, model coordinates
        BK3DVECTOR push;   // world
    };
    const Case cases[] = {
        {false, {0.3f, -0.2f, 0.1f}, {40, 10, -5}},  // through the centre of mass
        {false, {1.0f, 0.5f, -0.25f}, {-3, 0, 2.5f}}, {false, {-0.8f, -0.5f, 0.2f}, {0, 5, 0}},
        {true, {1.0f, -0.5f, 0.25f}, {40, 10, 0}},    {true, {-1.0f, 0.2f, -0.25f}, {0, -20, 35}},
    };
    // (Small enough to stay below the limits of the angular velocity and acceleration.)
    const float dt = 0.01f;
    int n = 0;
    for (const Case& c : cases) {
        const std::string what = "case " + std::to_string(n);
        LoneBody* o = MakeBody("body" + std::to_string(n++), Turns[1]);
        const BK3DVECTOR p = o->ObjectToWorld(c.local);
        if (c.force)
            o->AddForceAtPoint(p, c.push);
        else
            o->AddImpulseAtPoint(p, c.push);
        // Added to the current record, which the second step after integrates.
        for (int i = 0; i < (c.force ? 3 : 2); ++i)
            o->TimeStep(dt);
        const BK3DVECTOR j = c.force ? VScale(c.push, dt) : c.push;
        ExpectNear(o->GetVelocity(), VScale(j, 1.0f / o->GetMass()), 1e-3f, what);
        const BK3DVECTOR pointVelocity = o->GetPointVelocity(o->ObjectToWorld(c.local));
        const float energy = KineticEnergy(o);
        EXPECT_NEAR(energy, 0.5f * VDot(j, pointVelocity), 0.01f * energy) << what;
        EXPECT_GE(energy, 0.5f * VDot(j, j) / o->GetMass() * 0.999f) << what;
    }
}

std::vector<std::pair<BK3DOBJECT*, BK3DVECTOR>> Impulses;

// A strong contact tells the world's impulse hook the contact normal times the
// strength times the mass of what was hit (own mass against the ground), once
// in 0.3 s and only for objects that take impulses.
TEST_F(DynTest, StrongContactsReportTheirImpulse)
{
    ImpulseListener = [](BK3DOBJECT* o, const BK3DVECTOR&, const BK3DVECTOR& j) { Impulses.push_back({o, j}); };
    BK3DDYNAMICOBJECT* partner = MakeBox("partner", OBJMAT_METAL, 300, 0.5f, 0.5f, 0.5f, {0, 30, 0});
    struct Case {
        float strength;
        bool takesImpulses, dynamic;
        float sinceLast;
        float expectedMass;  // 0: nothing reported
    };
    const Case cases[] = {
        {3.9f, true, false, 1, 0}, {4.0f, true, false, 1, 40}, {6.0f, true, true, 1, 300},
        {6.0f, false, false, 1, 0}, {6.0f, true, false, 0.29f, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        Impulses.clear();
        BK3DDYNAMICOBJECT* o = MakeBox("crate" + std::to_string(n++), OBJMAT_WOOD, 40, 0.5f, 0.5f, 0.5f, {5, 10, 2});
        if (c.takesImpulses)
            o->ObjectFlags |= OBJFLAG_EXPLOSIONIMPULSE;
        const BK3DVECTOR point(5, 9.5f, 2), normal(0, 0.6f, 0.8f), v(0, 0, 0);
        o->AddCollision(c.dynamic, c.dynamic ? partner : nullptr, nullptr, 0, CONTACT_STATIC, &point, &v, &v,
                        c.strength, &normal, 0);
        o->CollData.MaxCollVelocityIndex = 0;
        o->CollData.MaxCollVelocity = c.strength;
        o->CollData.TimeSinceImpact = c.sinceLast;
        o->ImpactHandler();
        if (c.expectedMass == 0) {
            EXPECT_TRUE(Impulses.empty()) << n;
        } else {
            ASSERT_EQ(Impulses.size(), 1u) << n;
            EXPECT_EQ(Impulses[0].first, o);
            ExpectNear(Impulses[0].second, VScale(normal, c.strength * c.expectedMass), 1e-2f, std::to_string(n));
        }
        const bool handled = c.strength >= 4 && c.sinceLast >= 0.3f;
        EXPECT_EQ(o->CollData.TimeSinceImpact, handled ? 0 : c.sinceLast) << n;
    }
    ImpulseListener = nullptr;
}

}  // namespace
