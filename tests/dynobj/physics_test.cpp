#include <gtest/gtest.h>

#include <cmath>

#include "dynfixture.h"
#include "dynscene.h"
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

TEST_F(DynTest, BoxDroppedOnAFloorRestsAtItsHalfHeight)
{
    struct Case {
        int8_t material;
        float mass, half;
        bool shape;
    };
    const Case cases[] = {{OBJMAT_WOOD, 40, 0.5f, false},
                          {OBJMAT_METAL, 200, 0.3f, false},
                          {OBJMAT_CARMETAL, 1200, 1.0f, false},
                          {OBJMAT_CARMETAL, 1200, 1.0f, true}};
    BK3DPOLYGONOBJECT* floor = MakeFloor("floor", 20, 0);
    int n = 0;
    for (const Case& c : cases) {
        BK3DDYNAMICOBJECT* o = MakeBox("box" + std::to_string(n++), c.material, c.mass, c.half, c.half, c.half,
                                       {0, 2 * c.half + 1, 0}, c.shape);
        RunSteps(800, {o}, {floor});
        EXPECT_TRUE(o->IsResting()) << n;
        // Light boxes sink about 0.05 into the ground, heavy ones hardly.
        EXPECT_NEAR(o->Position.y, c.half, 0.06f) << n;
        EXPECT_NEAR(o->Position.x, 0, 0.05f) << n;
        BKWorld->DeleteObject(o->GetObjectName(), true);
    }
    delete floor;
}

TEST_F(DynTest, TwoBoxesCollideAndSeparateKeepingMomentum)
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
    float before = 0, energyBefore = 0;
    int steps = 0;
    while (a->GetPrevCollData().NumColl == 0 && steps++ < 200) {
        before = Momentum(both);
        energyBefore = energy();
        StepScene(both, {});
    }
    ASSERT_LT(steps, 200) << "no collision";
    EXPECT_EQ(b->GetPrevCollData().NumColl, 1);  // the test of a gave b its contact
    RunSteps(3, both, {});
    EXPECT_NEAR(Momentum(both), before, 0.2f * before);
    EXPECT_LT(energy(), energyBefore);
    // The soft contact lets the boxes overlap, then pushes them apart.
    RunSteps(30, both, {});
    const float gap = b->GetPositionPtr()->x - a->GetPositionPtr()->x;
    RunSteps(150, both, {});
    EXPECT_GT(b->GetVelocity().x, a->GetVelocity().x);
    EXPECT_GT(b->GetPositionPtr()->x - a->GetPositionPtr()->x, gap + 0.2f);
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
