/*
 * Tests how a dynamic object answers its recorded contacts. Gravity-free boxes get contacts
 * registered through AddCollision, then CollisionResponse runs. The checks cover the resulting
 * linear and angular velocity, the per-contact collision data and the explosion hooks. Contact
 * reads the object's velocity when it is called, so any SetVelocity must come before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dynfixture.h"
#include "dynhooks.h"
#include "dynscene.h"
#include "vecops.h"

namespace {

// Builds a 1 x 1 x 1 box (half-extents 0.5) with gravity switched off, so only contact impulses
// change its velocity.
BK3DDYNAMICOBJECT* FloatingBox(const std::string& name, int8_t material, float mass, const BK3DVECTOR& pos)
{
    BK3DDYNAMICOBJECT* o = MakeBox(name, material, mass, 0.5f, 0.5f, 0.5f, pos);
    o->SetGravityState(0);
    return o;
}

// Records one CONTACT_STATIC contact against other (nullptr for the world), passing the object's
// current velocity as its own. Because the ASSERT_TRUE sits inside a void helper, a failed
// AddCollision ends this helper, not the whole test.
void Contact(BK3DDYNAMICOBJECT* o, BK3DOBJECT* other, uint8_t dynamic, const BK3DVECTOR& point,
             const BK3DVECTOR& pointVelocity, float closing, const BK3DVECTOR& normal)
{
    const BK3DVECTOR v = o->GetVelocity();
    ASSERT_TRUE(
        o->AddCollision(dynamic, other, nullptr, 0, CONTACT_STATIC, &point, &pointVelocity, &v, closing, &normal, 0));
}

TEST_F(DynTest, ResponseWithoutClosingContactsChangesNothing)
{
    BK3DDYNAMICOBJECT* o = FloatingBox("o", OBJMAT_WOOD, 40, {0, 10, 0});
    o->InContact = 0;
    o->CollisionResponse();
    EXPECT_EQ(o->InContact, 0);
    // A closing velocity of 0.03 counts as touching but draws no impulse: InContact becomes 1,
    // while MaxCollVelocityIndex stays -1 and the velocity stays 0.
    Contact(o, nullptr, 0, {0, 9.5f, 0}, {0, 0, 0}, 0.03f, {0, 1, 0});
    o->CollisionResponse();
    EXPECT_EQ(o->InContact, 1);
    EXPECT_EQ(o->GetCollData().MaxCollVelocityIndex, -1);
    EXPECT_FLOAT_EQ(o->GetVelocity().y, 0);
}

TEST_F(DynTest, ContactThroughTheCentreGetsThePlainNormalImpulse)
{
    BK3DDYNAMICOBJECT* o = FloatingBox("o", OBJMAT_WOOD, 40, {0, 10, 0});
    o->SetVelocity({0, -3, 0});
    // The point lies straight below the centre along the normal, so the impulse has no lever arm:
    // it cancels the 3 units of downward speed and leaves no spin.
    Contact(o, nullptr, 0, {0, 9.5f, 0}, {0, -3, 0}, 3.0f, {0, 1, 0});
    o->CollisionResponse();
    EXPECT_NEAR(o->GetVelocity().y, 0, 1e-5);
    EXPECT_NEAR(o->GetCollData().Coll[0].ResidualCollVelocity, 0, 1e-5);
    EXPECT_EQ(o->GetCollData().MaxCollVelocityIndex, 0);
    EXPECT_FLOAT_EQ(o->GetCollData().MaxCollVelocity, 3.0f);
    EXPECT_NEAR(VLength(o->GetAngularVelocity()), 0, 1e-6);
}

TEST_F(DynTest, FrictionImpulseIsHeldToTheCone)
{
    BK3DDYNAMICOBJECT* o = FloatingBox("o", OBJMAT_WOOD, 40, {0, 10, 0});
    o->SetVelocity({20, -1, 0});
    // The contact point is the centre itself. The friction cone caps the sideways impulse at 0.3 *
    // 40 = 12, which for mass 40 takes only 0.3 off the x speed: 20 becomes 19.7 rather than 0.
    Contact(o, nullptr, 0, {0, 10, 0}, {20, -1, 0}, 1.0f, {0, 1, 0});
    o->CollisionResponse();
    // Through the centre: jn = 40 (w = 1 / 40); the tangential impulse is 0.3 * 40.
    EXPECT_NEAR(o->GetVelocity().y, 0, 1e-4);
    EXPECT_NEAR(o->GetVelocity().x, 20 - 0.3f, 1e-4);
}

TEST_F(DynTest, GentleDynamicContactsTurnLess)
{
    // Returns the angular speed per unit of closing velocity. The contact point is 0.2 above and
    // 0.1 beside the centre, so the impulse has a lever arm.
    auto spin = [&](float closing, const std::string& name) {
        BK3DDYNAMICOBJECT* o = FloatingBox(name, OBJMAT_METAL, 100, {0, 20, 0});
        // A very heavy partner: one iteration resolves the contact.
        BK3DDYNAMICOBJECT* other = FloatingBox(name + "x", OBJMAT_METAL, 1e6f, {3, 20, 0});
        Contact(o, other, 1, {0.5f, 20.2f, 0.1f}, {0, 0, 0}, closing, {-1, 0, 0});
        o->CollisionResponse();
        return VLength(o->GetAngularVelocity()) / closing;
    };
    const float gentle = spin(8, "a"), hard = spin(12, "b");
    // At closing 8 the spin per unit is expected to be 0.3 of that at closing 12.
    EXPECT_NEAR(gentle / hard, 0.3f, 0.01f);
}

// File-scope so the captureless hook lambdas can count into it; the test resets both before use.
int explosions = 0;
std::vector<BK3DDYNAMICOBJECT*> exploded;

TEST_F(DynTest, TwoExplosivesMakeOneExplosionOnce)
{
    explosions = 0;
    exploded.clear();
    SpawnExplosionHook = [](const BK3DVECTOR&, const BK3DVECTOR&, uint8_t type, float impulse, float radius) {
        EXPECT_EQ(type, EXPLO_NORMAL);
        EXPECT_FLOAT_EQ(impulse, 25.0f * 30.0f);
        EXPECT_FLOAT_EQ(radius, 14.0f);
        ++explosions;
        return true;
    };
    ExplosionHook = [](BK3DDYNAMICOBJECT* o, BK3DDYNAMICOBJECT*, BK3DDYNAMICOBJECT* car) {
        EXPECT_EQ(car, nullptr);
        exploded.push_back(o);
    };
    BK3DDYNAMICOBJECT* a = FloatingBox("a", OBJMAT_EXPLOSIVE, 60, {0, 20, 0});
    BK3DDYNAMICOBJECT* b = FloatingBox("b", OBJMAT_EXPLOSIVE, 60, {1, 20, 0});
    // The second round repeats the same contact after both boxes have exploded; it must not spawn
    // another explosion.
    for (int round = 0; round < 2; ++round) {
        Contact(a, b, 1, {0.5f, 20, 0}, {0, 0, 0}, 5, {-1, 0, 0});
        a->CollisionResponse();
        a->ResetCollisionData();
    }
    EXPECT_EQ(explosions, 1);
    // The hook fires for both boxes, a before b, with no car either time.
    EXPECT_EQ(exploded, (std::vector<BK3DDYNAMICOBJECT*>{a, b}));
    EXPECT_EQ(a->IsExploded(), 1);
    EXPECT_EQ(b->IsExploded(), 1);
}

}  // namespace

namespace {

TEST_F(DynTest, SqueezedObjectStopsAfterABoundedNumberOfImpulses)
{
    // Two opposite dynamic contacts hand their closing velocity to and fro.
    BK3DDYNAMICOBJECT* o = FloatingBox("o", OBJMAT_WOOD, 40, {0, 20, 0});
    BK3DDYNAMICOBJECT* left = FloatingBox("left", OBJMAT_WOOD, 40, {-1, 20, 0});
    BK3DDYNAMICOBJECT* right = FloatingBox("right", OBJMAT_WOOD, 40, {1, 20, 0});
    // The two contacts sit on opposite faces with opposite normals and the same closing velocity
    // of 4, so each impulse feeds the other.
    Contact(o, left, 1, {-0.5f, 20, 0}, {0, 0, 0}, 4, {1, 0, 0});
    Contact(o, right, 1, {0.5f, 20, 0}, {0, 0, 0}, 4, {-1, 0, 0});
    o->CollisionResponse();  // returns
    // Termination alone is the point here; the speed left over only has to stay below the input of
    // 4.
    EXPECT_LT(std::fabs(o->GetVelocity().x), 4.0f);
    EXPECT_EQ(o->GetCollData().MaxCollVelocityIndex, 0);
}

}  // namespace
