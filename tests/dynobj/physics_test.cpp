#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dynfixture.h"
#include "dynscene.h"
#include "matrix.h"
#include "vecops.h"
#include "world.h"

namespace {

float Momentum(const std::vector<BK3DDYNAMICOBJECT*>& objects)
{
    float p = 0;
    for (BK3DDYNAMICOBJECT* o : objects)
        p += o->GetMass() * o->GetVelocity().x;
    return p;
}

TEST_F(DynTest, FreeFlightStepAcceleration)
{
    struct Case {
        float mass;
        float expected;  // step acceleration at rest: gravity, cut for heavy bodies
    };
    for (const Case c : {Case{100, -16.0f}, Case{9000, -16.0f}, Case{20000, -7.5f}}) {
        BK3DDYNAMICOBJECT* o =
            MakeBox("b" + std::to_string(c.mass), OBJMAT_METAL, c.mass, 0.5f, 0.5f, 0.5f, {0, 50, 0});
        o->SetCollisionState(0);
        o->InContact = 0;  // collision on left it in contact
        o->TimeStep(0.01f);
        EXPECT_NEAR(o->GetCurrState()->StepAcceleration.y, c.expected, 1e-3) << c.mass;
        o->TimeStep(0.01f);
        const float vy = o->GetVelocity().y;
        EXPECT_NEAR(o->GetCurrState()->StepAcceleration.y, c.expected - 0.1f * vy, 1e-3) << c.mass;
    }
}

TEST_F(DynTest, SwitchingOnRestsUntilWokenAndLimitsHold)
{
    BK3DDYNAMICOBJECT* o = MakeBox("b", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {0, 50, 0});
    o->SetPhysicsState(0);
    o->SetPhysicsState(1);
    o->TimeStep(0.01f);
    EXPECT_FLOAT_EQ(o->GetPositionPtr()->y, 50);
    EXPECT_EQ(o->IsResting(), 1);
    o->SetGravityState(0);
    o->SetCollisionState(0);
    o->WakeUp();
    o->SetAngularVelocity({30, 0, 0});
    o->SetVelocity({2e6f, 0, 0});
    o->TimeStep(0.01f);
    EXPECT_FLOAT_EQ(o->GetAngularVelocity().x, 24);
    EXPECT_LE(o->GetVelocity().x, 1e6f);
    o->ScaleVelocities(1);
    EXPECT_FLOAT_EQ(o->GetVelocity().x, 0);
}

// The angle between the nearest of the object's axes and the vertical, in degrees.
float Tilt(const BK3DDYNAMICOBJECT* o)
{
    const float* m = o->Transformation;
    const float up = std::max({std::fabs(m[1]), std::fabs(m[5]), std::fabs(m[9])});
    return std::acos(std::min(up, 1.0f)) * 180.0f / 3.14159265f;
}

// The floors: one object of two large triangles; one of 1 x 1 squares; two
// objects, or one object of two meshes, that meet at x = 0 (as the tiles of a
// track do).
enum class Floor { Plain, Squares, TwoObjects, TwoMeshes };

TEST_F(DynTest, BoxDroppedOnAFloorRestsFlatAtItsHalfHeight)
{
    struct Case {
        int8_t material;
        float mass, half;
        bool shape;
        float tilt;  // degrees about the axis below at the drop
        bool aboutX;
        float x, z;
        Floor floor;
    };
    const Case cases[] = {
        {OBJMAT_WOOD, 40, 0.5f, false, 0, false, 0, 0, Floor::Plain},
        {OBJMAT_METAL, 200, 0.3f, false, 0, false, 0, 0, Floor::Plain},
        {OBJMAT_CARMETAL, 1200, 1.0f, false, 0, false, 0, 0, Floor::Plain},
        {OBJMAT_CARMETAL, 1200, 1.0f, true, 0, false, 0, 0, Floor::Plain},
        // Tilted crates: across the floor's diagonal, beside it, on a floor of squares.
        {OBJMAT_WOOD, 40, 0.5f, false, 20, false, 0, 0, Floor::Plain},
        {OBJMAT_WOOD, 40, 0.5f, false, 40, true, 0.3f, -0.2f, Floor::Plain},
        {OBJMAT_WOOD, 40, 0.5f, false, 20, false, 2.3f, -1.6f, Floor::Plain},
        {OBJMAT_WOOD, 40, 0.5f, false, 40, false, 0.45f, 0.2f, Floor::Squares},
        {OBJMAT_WOOD, 40, 0.5f, false, 20, true, 0.3f, -0.2f, Floor::Squares},
        // Crates on the join of two floor objects or of two meshes, flat and tilted.
        {OBJMAT_WOOD, 40, 0.5f, false, 0, false, 0, 0, Floor::TwoObjects},
        {OBJMAT_WOOD, 40, 0.5f, false, 20, false, 0, 0, Floor::TwoObjects},
        {OBJMAT_WOOD, 40, 0.5f, false, 20, true, 0.2f, 0.1f, Floor::TwoObjects},
        {OBJMAT_WOOD, 40, 0.5f, false, 0, false, 0.2f, 0, Floor::TwoMeshes},
        {OBJMAT_WOOD, 40, 0.5f, false, 20, false, 0, 0, Floor::TwoMeshes},
    };
    const std::vector<BK3DVECTOR> left = FloorRectangle(-20, 0, -20, 20, 0), right = FloorRectangle(0, 20, -20, 20, 0);
    BK3DPOLYGONOBJECT* floor = MakeFloor("floor", 20, 0);
    BK3DPOLYGONOBJECT* squares = MakeTiledFloor("squares", 10, 1);
    BK3DPOLYGONOBJECT* west = MakeGround("west", left);
    BK3DPOLYGONOBJECT* east = MakeGround("east", right);
    BK3DPOLYGONOBJECT* halves = MakeGroundOfMeshes("halves", {left, right});
    const std::vector<BK3DOBJECT*> floors[] = {{floor}, {squares}, {west, east}, {halves}};
    int n = 0;
    for (const Case& c : cases) {
        BK3DDYNAMICOBJECT* o = MakeBox("box" + std::to_string(n++), c.material, c.mass, c.half, c.half, c.half,
                                       {c.x, 2 * c.half + 1, c.z}, c.shape);
        BK3DMATRIX turn;
        (c.aboutX ? MatrixRotationX : MatrixRotationZ)(turn, c.tilt * 256.0f / 360.0f);
        o->SetTransformation(turn);
        o->BK3DPOLYGONOBJECT::TimeStep(0);
        RunSteps(800, {o}, floors[static_cast<int>(c.floor)]);
        EXPECT_TRUE(o->IsResting()) << n;
        EXPECT_LT(Tilt(o), 1.0f) << n;
        // Light boxes sink about 0.05 into the ground, heavy ones hardly.
        EXPECT_NEAR(o->Position.y, c.half, 0.06f) << n;
        if (c.tilt == 0)  // a tilted box topples over an edge and moves
            EXPECT_NEAR(o->Position.x, c.x, 0.05f) << n;
        BKWorld->DeleteObject(o->GetObjectName(), true);
    }
    for (BK3DPOLYGONOBJECT* f : {floor, squares, west, east, halves})
        delete f;
}

// A body under no torque but a negligible one (without any the gyroscopic term
// is skipped) and without damping.
class FreeSpinner : public BK3DDYNAMICOBJECT {
public:
    using BK3DDYNAMICOBJECT::BK3DDYNAMICOBJECT;
    void ApplyForces() override { CurrState->Torque = BK3DVECTOR(0, 1e-6f, 0); }
};

BK3DVECTOR AngularMomentum(const BK3DDYNAMICOBJECT* o)
{
    const float* w = o->GetCurrState()->WorldInertia;
    const BK3DVECTOR v = o->GetAngularVelocity();
    return BK3DVECTOR(w[0] * v.x + w[1] * v.y + w[2] * v.z, w[4] * v.x + w[5] * v.y + w[6] * v.z,
                      w[8] * v.x + w[9] * v.y + w[10] * v.z);
}

TEST_F(DynTest, FreeSpinKeepsAngularMomentumAndEnergy)
{
    // Spun slightly off the axis of the smallest and of the largest moment
    // (the stable ones) of a box of three different sides, for three seconds.
    for (int axis : {0, 2}) {
        auto* o = new FreeSpinner("spinner" + std::to_string(axis), 0);
        BuildBoxModel(*o, 1.0f, 0.5f, 0.25f);
        o->Material = OBJMAT_METAL;
        o->Mass = 10;
        o->InitPhysics();
        o->SetPosition({3, 50, -7});
        o->BK3DPOLYGONOBJECT::TimeStep(0);
        o->SetPhysicsState(1);
        o->WakeUp();
        BK3DVECTOR w(0.3f, 0.2f, 0.25f);
        (axis == 0 ? w.x : w.z) = 5;
        o->SetAngularVelocity(w);
        const BK3DVECTOR l0 = AngularMomentum(o);
        const float e0 = 0.5f * VDot(w, l0);
        float drift = 0, energyDrift = 0;
        for (int i = 0; i < 300; ++i) {
            o->TimeStep(0.01f);
            const BK3DVECTOR l = AngularMomentum(o);
            drift = std::max(drift, VLength(VSub(l, l0)) / VLength(l0));
            energyDrift = std::max(energyDrift, std::fabs(0.5f * VDot(o->GetAngularVelocity(), l) - e0) / e0);
        }
        EXPECT_LT(drift, 0.05f) << axis;
        EXPECT_LT(energyDrift, 0.02f) << axis;
        BKWorld->DeleteObject(o->GetObjectName(), true);
    }
}

// Over several steps the soft contact does not keep momentum (each body takes
// its own share of half the closing speed, see below), but it takes energy out
// and pushes the boxes apart.
TEST_F(DynTest, TwoBoxesCollideLoseEnergyAndSeparate)
{
    BK3DDYNAMICOBJECT* a = MakeBox("a", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {-2, 5, 0});
    BK3DDYNAMICOBJECT* b = MakeBox("b", OBJMAT_METAL, 150, 0.5f, 0.5f, 0.5f, {2, 5, 0});
    for (BK3DDYNAMICOBJECT* o : {a, b}) {
        o->SetGravityState(0);
        o->InContact = 0;
    }
    a->SetVelocity({6, 0, 0});
    b->SetVelocity({-2, 0, 0});
    const std::vector<BK3DDYNAMICOBJECT*> both = {a, b};
    auto energy = [&] {
        const BK3DVECTOR va = a->GetVelocity(), vb = b->GetVelocity();
        return 50 * VDot(va, va) + 75 * VDot(vb, vb);
    };
    float energyBefore = 0;
    int steps = 0;
    while (a->GetPrevCollData().NumColl == 0 && steps++ < 200) {
        energyBefore = energy();
        StepScene(both, {});
    }
    ASSERT_LT(steps, 200) << "no collision";
    EXPECT_EQ(b->GetPrevCollData().NumColl, 1);  // the test of a gave b its contact
    RunSteps(3, both, {});
    EXPECT_LT(energy(), energyBefore);
    // The soft contact lets the boxes overlap, then pushes them apart.
    RunSteps(30, both, {});
    const float gap = b->GetPositionPtr()->x - a->GetPositionPtr()->x;
    RunSteps(150, both, {});
    EXPECT_GT(b->GetVelocity().x, a->GetVelocity().x);
    EXPECT_GT(b->GetPositionPtr()->x - a->GetPositionPtr()->x, gap + 0.2f);
}

// One exchange between two boxes closing along the line of their centres, the
// second turned so that one corner points at the first and has just entered
// its face: both contacts lie at that corner, on the centre line, so neither
// box turns. Each contact's closing velocity is half the relative speed (times
// 0.2 for the heavier and 3.0 for the lighter body when the masses are ten
// times apart) plus a third of a penetration term, and each body's response
// repeats its impulse until less than 0.03 of it is left: each body loses its
// own closing velocity whatever the masses. The relative speed is gone, and
// momentum is not kept: with masses 100 and 400 it changes sign.
TEST_F(DynTest, DynamicContactTakesHalfTheClosingSpeedFromEachBody)
{
    struct Case {
        float massA, massB;
        bool sameFactors;
    };
    // (With 1500 against 100 the heavy body's response stops at its bound of
    // impulses before the closing velocity is gone.)
    const Case cases[] = {{100, 150, true}, {100, 400, true}, {1500, 100, false}};
    // Rows: the turned box's model axes in the world; their sum runs along +x,
    // so its corner (-, -, -) points along -x.
    const float r3 = 1 / std::sqrt(3.0f), r6 = 1 / std::sqrt(6.0f), r2 = 1 / std::sqrt(2.0f);
    BK3DMATRIX corner;
    MatrixSet(corner, r3, 2 * r6, 0, 0, r3, -r6, r2, 0, r3, -r6, -r2, 0, 0, 0, 0, 1);
    const float tip = std::sqrt(3.0f) / 2;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const BK3DVECTOR at(1.4f, 5, -2);
        BK3DDYNAMICOBJECT* a = MakeBox("a" + std::to_string(n), OBJMAT_METAL, c.massA, 0.5f, 0.5f, 0.5f, at);
        // The collision box is a hundredth larger than the model: its face is at 0.5 / 0.99.
        const BK3DVECTOR bAt(at.x + 0.5f / 0.99f + tip - 0.05f, at.y, at.z);
        BK3DDYNAMICOBJECT* b = MakeBox("b" + std::to_string(n), OBJMAT_METAL, c.massB, 0.5f, 0.5f, 0.5f, bAt);
        ++n;
        b->SetTransformation(corner);
        b->BK3DPOLYGONOBJECT::TimeStep(0);
        for (BK3DDYNAMICOBJECT* o : {a, b})
            o->SetGravityState(0);
        a->SetVelocity({12, 0, 0});
        b->SetVelocity({-12, 0, 0});
        const float before = Momentum({a, b});
        ASSERT_TRUE(a->AddDynamicCandidate(b));
        a->CheckCollisionCandidates();
        ASSERT_EQ(a->GetCollData().NumColl, 1);
        ASSERT_EQ(b->GetCollData().NumColl, 1);
        const SINGLECOLLDATA ca = a->GetCollData().Coll[0], cb = b->GetCollData().Coll[0];
        EXPECT_NEAR(ca.Point.x, bAt.x - tip, 1e-3f);
        EXPECT_NEAR(ca.Normal.x, -1, 1e-5f);
        a->CollisionResponse();
        b->CollisionResponse();
        EXPECT_NEAR(ca.CollVelocity - ca.Penetration / 3, 12 * (c.sameFactors ? 1.0f : 0.2f), 1e-3f);
        EXPECT_NEAR(cb.CollVelocity - cb.Penetration / 3, 12 * (c.sameFactors ? 1.0f : 3.0f), 1e-3f);
        if (c.sameFactors)
            EXPECT_NEAR(12 - a->GetVelocity().x, ca.CollVelocity, 0.03f);
        EXPECT_NEAR(b->GetVelocity().x + 12, cb.CollVelocity, 0.03f);
        if (c.sameFactors) {
            EXPECT_GT(b->GetVelocity().x - a->GetVelocity().x, 0.0f);  // no longer closing
            EXPECT_NEAR(Momentum({a, b}), before - c.massA * ca.CollVelocity + c.massB * cb.CollVelocity,
                        0.03f * (c.massA + c.massB));
        }
        if (c.massB == 400)
            EXPECT_LT(Momentum({a, b}) * before, 0) << "kept its sign";
        EXPECT_NEAR(VLength(a->GetAngularVelocity()) + VLength(b->GetAngularVelocity()), 0, 1e-4f);
        for (BK3DDYNAMICOBJECT* o : {a, b}) {
            o->ResetCollisionData();
            BKWorld->DeleteObject(o->GetObjectName(), true);
        }
    }
}

TEST_F(DynTest, ObjectSlidesDownASlopeUnderFriction)
{
    // A 30 degree slope falling towards +x, 40 long.
    const float s = std::tan(30.0f * 3.14159265f / 180.0f);
    BK3DPOLYGONOBJECT* slope = MakeGround("slope", {{-20, 20 * s, -10},
                                                    {20, -20 * s, 10},
                                                    {20, -20 * s, -10},
                                                    {-20, 20 * s, -10},
                                                    {-20, 20 * s, 10},
                                                    {20, -20 * s, 10}});
    BK3DDYNAMICOBJECT* o = MakeBox("crate", OBJMAT_WOOD, 40, 0.5f, 0.5f, 0.5f, {-10, 10 * s + 1.0f, 0});
    const float startX = o->Position.x;
    RunSteps(100, {o}, {slope});
    const float x1 = o->Position.x;
    RunSteps(50, {o}, {slope});
    const float x2 = o->Position.x;
    EXPECT_GT(x1, startX + 0.3f);
    EXPECT_GT(x2, x1 + 0.2f);
    // Contact damping and friction hold it far below the frictionless 8 per second gained each second.
    const float speed = VLength(o->GetVelocity());
    EXPECT_LT(speed, 4.0f);
    EXPECT_GT(speed, 0.5f);
    // It stays on the surface: its centre about 0.5 / cos 30 above the slope below it.
    const float surface = -o->Position.x * s;
    EXPECT_NEAR(o->Position.y - surface, 0.5f / std::cos(30.0f * 3.14159265f / 180.0f), 0.15f);
    delete slope;
}

}  // namespace
