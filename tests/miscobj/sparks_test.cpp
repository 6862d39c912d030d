#include <gtest/gtest.h>

#include <cmath>

#include "colors.h"
#include "effectfixture.h"
#include "matrix.h"
#include "sparks.h"
#include "world.h"

namespace {

using Sparks = EffectTest;

PARTICLESYSTEMDEF Definition()
{
    PARTICLESYSTEMDEF d;
    LoadParticleDefinition("explosparks.sys", d);
    return d;
}

// A spark is a streak along its screen motion, 10 to 25 times the height
// scale long, and darkens once it is older than 0.2 s and near the camera.
TEST_F(Sparks, StreakLengthAndColourByMotionAgeAndDepth)
{
    PARTICLESYSTEMDEF def = Definition();
    def.HeightScale = 2;
    def.Color[0] = 0x804020;
    SPARKPARTICLES* s = SpawnSparks("streaks", &def, BK3DVECTOR(0, 0, 0), nullptr);
    ASSERT_NE(s, nullptr);
    const struct {
        float dx, dy;  // screen motion since the last step
        float age;     // seconds
        float depth;   // in front of the camera
        float height;
        uint32_t color;
    } cases[] = {
        {0, 0, 0.1f, 10, 20, 0x804020}, {0.5f, 0, 0.1f, 10, 20, 0x804020},      {2, 0, 0.1f, 10, 40, 0x804020},
        {0, 3, 0.1f, 10, 50, 0x804020}, {0.3f, 0.4f, 0.1f, 0.5f, 20, 0x804020}, {1, 0, 0.3f, 0.5f, 20, 0x000000},
        {1, 0, 0.3f, 3, 20, 0x402010},  {1, 0, 0.3f, 5, 20, 0x804020},
    };
    BK3DMATRIX view;  // the camera at the origin looking along +z
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.age << " " << c.depth);
        PARTICLE& p = s->Particle[0];
        for (int i = 1; i < s->PartSys.MaxParticles; ++i)
            s->Particle[i].Used = 0;
        p.Used = 1;
        p.LifeTime = 1;
        p.LifeLeft = 1 - c.age;
        p.Color = def.Color[0];
        p.Position.x = p.Position.y = 0, p.Position.z = c.depth;
        p.ScreenTrailPoint.x = 100, p.ScreenTrailPoint.y = 100, p.ScreenTrailPoint.z = 0.5f;
        p.ScreenPosition = p.ScreenTrailPoint;
        p.ScreenPosition.x += c.dx, p.ScreenPosition.y += c.dy;
        s->ShapeSparks(view);
        EXPECT_FLOAT_EQ(p.Width, 7.0f);
        EXPECT_FLOAT_EQ(p.Height, c.height);
        EXPECT_EQ(p.Color & 0xFFFFFF, c.color);
    }
    // The quad turns with the screen motion.
    PARTICLE& p = s->Particle[0];
    p.ScreenPosition.x = p.ScreenTrailPoint.x, p.ScreenPosition.y = p.ScreenTrailPoint.y + 1;
    s->ShapeSparks(view);
    const float up = p.Angle;
    p.ScreenPosition.x = p.ScreenTrailPoint.x + 1, p.ScreenPosition.y = p.ScreenTrailPoint.y;
    s->ShapeSparks(view);
    EXPECT_NEAR(std::fabs(std::remainder(p.Angle - up, 3.14159265f)), 3.14159265f / 2, 1e-3f);
}

// Sparks that do not respawn die, give their block back and return to the pool.
TEST_F(Sparks, EndAndReturnToThePool)
{
    const PARTICLESYSTEMDEF def = Definition();
    SPARKPARTICLES* s = SpawnSparks("flying", &def, BK3DVECTOR(20, 5, -20), nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ObjectFlags, SPARK_FLAGS);
    EXPECT_EQ(s->ObjectType, OBJTYPE_SPARKPARTICLES);
    EXPECT_GT(s->GetNumActive(), 0);
    EXPECT_EQ(SparkPool.NumFree, NUM_SPARK_SYSTEMS - 1);
    const BK3DVECTOR start(s->Particle[0].Position.x, s->Particle[0].Position.y, s->Particle[0].Position.z);
    Steps(10);
    const PARTICLE& p = s->Particle[0];
    EXPECT_GT(std::fabs(p.Position.x - start.x) + std::fabs(p.Position.y - start.y) + std::fabs(p.Position.z - start.z),
              0.1f);
    Steps(300);
    EXPECT_FALSE(BKWorld->IsDynamicObject(s));
    EXPECT_EQ(s->Particle, nullptr);
    EXPECT_EQ(SparkPool.NumFree, NUM_SPARK_SYSTEMS);
}

TEST_F(Sparks, ThirtyFirstSpawnFindsNoSystem)
{
    PARTICLESYSTEMDEF def = Definition();
    def.LifeTime = 100;
    for (int i = 0; i < NUM_SPARK_SYSTEMS; ++i)
        ASSERT_NE(SpawnSparks(("s" + std::to_string(i)).c_str(), &def, BK3DVECTOR(0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(SpawnSparks("one_more", &def, BK3DVECTOR(0, 0, 0), nullptr), nullptr);
    EXPECT_EQ(SparkPool.NumFree, 0);
}

// The second constructor starts a system at once outside the pool: in the
// world with its particles and ground plane, a spark system by class with the
// particle object's type bits, and no pool object taken. The world owns it:
// when its particles have burnt out it is deleted, its block and texture given
// back (it never goes to the pool, which does not know it). A plain particle
// system made outside its pool ends the same way.
TEST_F(Sparks, StartedDirectlyOutsideThePoolIsDeletedWhenItBurnsOut)
{
    const PARTICLESYSTEMDEF def = Definition();
    ASSERT_EQ(def.RespawnType, NO_RESPAWN);
    BK3DPLANE ground;
    ground.y = 1;
    ground.d = -3;
    const int textureRefs = BKRender->GetTextureRefCount(def.TextureName);
    auto* s = new SPARKPARTICLES("loose", &def, BK3DVECTOR(7, 2, -11), &ground);
    EXPECT_TRUE(BKWorld->IsDynamicObject(s));
    EXPECT_TRUE(BKWorld->ObjectExists("loose"));
    EXPECT_TRUE(s->BelongsTo(CLASSNAME_SPARKPARTICLES));
    EXPECT_TRUE(s->BelongsTo(CLASSNAME_BK3DPARTICLEOBJECT));
    EXPECT_EQ(s->ObjectType, OBJTYPE_PARTICLES);
    EXPECT_EQ(s->ObjectFlags & OBJFLAG_POOLED, 0);
    ASSERT_NE(s->Particle, nullptr);
    EXPECT_EQ(s->GetNumActive(), def.PartsAtCreation);
    EXPECT_FLOAT_EQ(s->GroundPlane.d, -3);
    EXPECT_FLOAT_EQ(s->Position.z, -11);
    EXPECT_EQ(SparkPool.NumFree, NUM_SPARK_SYSTEMS);
    const PARTICLEPOOL* blocks = CreateParticlePool(def.MaxParticles, 1);
    EXPECT_EQ(blocks->NumUsed, 1);
    Steps(400);
    EXPECT_FALSE(BKWorld->ObjectExists("loose"));
    EXPECT_EQ(blocks->NumUsed, 0);
    EXPECT_EQ(BKRender->GetTextureRefCount(def.TextureName), textureRefs);
    EXPECT_EQ(SparkPool.NumFree, NUM_SPARK_SYSTEMS);
    // A plain particle system made from a definition, outside its pool, alike.
    auto* plain = new BK3DPARTICLEOBJECT("plain", &def, BK3DVECTOR(7, 2, -11), &ground, 0);
    EXPECT_TRUE(BKWorld->IsDynamicObject(plain));
    EXPECT_EQ(blocks->NumUsed, 1);
    Steps(400);
    EXPECT_FALSE(BKWorld->ObjectExists("plain"));
    EXPECT_EQ(blocks->NumUsed, 0);
    EXPECT_EQ(GetNumFreeParticleObjects(), NUM_POOLED_PARTICLE_OBJECTS);
}

}  // namespace
