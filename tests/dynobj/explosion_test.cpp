#include <gtest/gtest.h>

#include <cmath>

#include "dynhooks.h"
#include "miscobj/effectfixture.h"
#include "effecthooks.h"
#include "engine.h"
#include "explosion.h"
#include "partobj.h"
#include "renderoptions.h"
#include "soundengine.h"
#include "sparks.h"
#include "world.h"

namespace {

using Explosion = EffectTest;

int LiveParticleSystems()
{
    int n = 0;
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (BKWorld->GetDynamicObject(i) && BKWorld->GetDynamicObject(i)->BelongsTo(CLASSNAME_BK3DPARTICLEOBJECT))
            ++n;
    return n;
}

// One step: the sound, the blast (with sparks, debris and the added blast
// when every particle is shown), the camera shake by distance; then it is gone.
TEST_F(Explosion, FlashesShakesTheCameraAndSounds)
{
    const struct {
        uint8_t mode, type;
        float distance;
        int systems, sparks;
        float shake;
    } cases[] = {
        {PARTICLES_ALWAYS, EXPLO_NORMAL, 0, 4, 1, 0.5f}, {PARTICLES_ALWAYS, EXPLO_BIG, 0, 4, 1, 1.0f},
        {PARTICLES_ALWAYS, EXPLO_SMALL, 0, 1, 0, 0.5f},  {PARTICLES_ALWAYS, EXPLO_NORMAL, 40, 4, 1, 0.5f * 0.125f},
        {PARTICLES_ALWAYS, EXPLO_BIG, 100, 4, 1, 0},     {PARTICLES_PARTIAL, EXPLO_NORMAL, 0, 1, 0, 0},
        {PARTICLES_PARTIAL, EXPLO_SMALL, 0, 1, 0, 0.5f}, {PARTICLES_NEVER, EXPLO_BIG, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.type) << " " << c.distance);
        BKRender->SetParticleMode(c.mode);
        BKRender->Camera.ClearShake();
        *BKRender->Camera.GetCameraPosition() = BK3DVECTOR(0, 0, 0);
        const int soundsBefore = static_cast<int>(device->Buffers.size());
        auto* e = new EXPLOSION("boom", BK3DVECTOR(c.distance, 0, 0), BK3DVECTOR(1, -5, 0), c.type, 10, 14);
        EXPECT_FLOAT_EQ(e->Velocity.y, 0.0f);
        Steps(1);
        EXPECT_FALSE(BKWorld->ObjectExists("boom"));
        EXPECT_EQ(LiveParticleSystems(), c.systems);
        EXPECT_EQ(NUM_SPARK_SYSTEMS - SparkPool.NumFree, c.sparks);
        EXPECT_NEAR(BKRender->Camera.GetShakeStrength(), c.shake, 1e-4f);
        EXPECT_EQ(static_cast<int>(device->Buffers.size()), soundsBefore + 1);
        BKWorld->ClearWorld();
        for (int i = 0; i < NUM_SPARK_SYSTEMS; ++i)
            SparkPool.InUse[i] = 0;
        SparkPool.NumFree = NUM_SPARK_SYSTEMS;
        BKSound->UpdateSound(1.0f);  // the sound may start again
    }
}

// The blast particles fly with the exploding thing's velocity, never downwards.
TEST_F(Explosion, BlastTakesTheVelocityRaisedToLevel)
{
    new EXPLOSION("boom", BK3DVECTOR(50, 0, 0), BK3DVECTOR(3, -4, 0), EXPLO_SMALL, 10, 14);
    Steps(1);
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (auto* o = BKWorld->GetDynamicObject(i); o && o->BelongsTo(CLASSNAME_BK3DPARTICLEOBJECT)) {
            auto* p = static_cast<BK3DPARTICLEOBJECT*>(o);
            EXPECT_FLOAT_EQ(p->PartSys.ParentVelocity.x, 3.0f);
            EXPECT_FLOAT_EQ(p->PartSys.ParentVelocity.y, 0.0f);
        }
}

// Explosions of one kind in one moment make one sound.
TEST_F(Explosion, TwoInOneStepSoundOnce)
{
    new EXPLOSION("one", BK3DVECTOR(30, 0, 0), BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14);
    new EXPLOSION("two", BK3DVECTOR(-30, 0, 0), BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14);
    Steps(1);
    EXPECT_EQ(Started("fireeffects/explo2.wav"), 1);
}

TEST_F(Explosion, UnknownTypeIsAnAssertion)
{
    EXPECT_EXIT(new EXPLOSION("bad", BK3DVECTOR(0, 0, 0), BK3DVECTOR(0, 0, 0), 3, 1, 1), testing::ExitedWithCode(255),
                "type == EXPLO_SMALL \\|\\| type == EXPLO_NORMAL");
}

// The hooks start the effects that crashes and tile damage ask for.
TEST_F(Explosion, HooksStartTheEffects)
{
    InstallEffectHooks();
    EXPECT_TRUE(SpawnExplosionHook(BK3DVECTOR(5, 0, 0), BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14));
    SpawnFireHook(BK3DVECTOR(5, 0, 0), BK3DVECTOR(0, 0, 0), 10);
    BK3DPLANE ground;
    ground.y = 1;
    EXPECT_NE(SpawnDebrisHook(1, 1, "", BK3DVECTOR(5, 1, 0), BK3DVECTOR(0, 2, 0), ground, nullptr), nullptr);
    SpawnParticlesHook("windowbreak.sys", BK3DVECTOR(5, 1, 0), ground, 0);
    int explosions = 0, fires = 0;
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (BK3DOBJECT* o = BKWorld->GetDynamicObject(i)) {
            explosions += o->BelongsTo(CLASSNAME_EXPLOSION);
            fires += o->BelongsTo("BIGFIRE");
        }
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(LiveParticleSystems(), 3);  // the fire's flames and smoke and the window's glass
    RemoveEffectHooks();
    EXPECT_EQ(SpawnFireHook, nullptr);
}

}  // namespace
