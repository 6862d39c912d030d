#include <gtest/gtest.h>

#include "bigfire.h"
#include "effectfixture.h"
#include "engine.h"
#include "preload.h"
#include "renderoptions.h"
#include "soundengine.h"
#include "world.h"

namespace {

using Fire = EffectTest;

bool InWorld(const BK3DOBJECT* o) { return o && BKWorld->IsDynamicObject(o); }

// A kit fire of 10 s: flames and smoke respawn for 6 s, the flame loop
// sounds for 8 s, then the closing sound; the world deletes it at 10 s.
TEST_F(Fire, BurnsWithFlamesSmokeAndSoundAndEnds)
{
    auto* fire = new BIGFIRE("fire", BK3DVECTOR(2, 0, -2), BK3DVECTOR(0, 0, 0), 10);
    BK3DPARTICLEOBJECT* flames = fire->Flames;
    BK3DPARTICLEOBJECT* smoke = fire->Smoke;
    ASSERT_TRUE(InWorld(flames));
    ASSERT_TRUE(InWorld(smoke));
    EXPECT_FLOAT_EQ(smoke->GetObjectPosition()->y, 0.5f);
    Steps(100);
    EXPECT_GT(flames->GetNumActive(), 0);
    EXPECT_GT(smoke->GetNumActive(), 0);
    EXPECT_FLOAT_EQ(smoke->GetObjectPosition()->y, 0.0f);  // the smoke follows the fire itself
    EXPECT_NE(BKSound->IsSoundHandlePlaying(fire->FireSoundHandle), -1);
    EXPECT_EQ(Started(FIRE_LOOP_SOUND, true), 1);
    Steps(502);  // 6.02 s: no more respawning
    EXPECT_EQ(fire->Flames, nullptr);
    EXPECT_EQ(flames->PartSys.RespawnType, NO_RESPAWN);
    EXPECT_EQ(Started(FIRE_CLOSING_SOUND), 0);
    Steps(200);  // 8.02 s
    EXPECT_EQ(Started(FIRE_CLOSING_SOUND), 1);
    EXPECT_EQ(fire->FireSoundHandle, -1);
    EXPECT_EQ(Started(FIRE_LOOP_SOUND, true), 1);
    EXPECT_TRUE(BKWorld->ObjectExists("fire"));
    Steps(200);
    EXPECT_FALSE(BKWorld->ObjectExists("fire"));
    EXPECT_FALSE(InWorld(flames));  // burnt out and back in the pool
}

// Fires shorter than 4 s stop respawning at once, start their loop once,
// close it once and end.
TEST_F(Fire, ShortFiresEndCleanly)
{
    for (float duration : {3.0f, 1.5f, 0.5f}) {
        SCOPED_TRACE(duration);
        device->Buffers.clear();
        BKSound->StopAllSlots();
        auto* fire = new BIGFIRE("short", BK3DVECTOR(2, 0, -2), BK3DVECTOR(0, 0, 0), duration);
        BK3DPARTICLEOBJECT* flames = fire->Flames;
        Steps(1);
        EXPECT_EQ(fire->Flames, nullptr);
        EXPECT_EQ(flames->PartSys.RespawnType, NO_RESPAWN);
        Steps(static_cast<int>(duration * 100) + 1);
        EXPECT_FALSE(BKWorld->ObjectExists("short"));
        EXPECT_EQ(Started(FIRE_LOOP_SOUND, true), 1);
        EXPECT_EQ(Started(FIRE_CLOSING_SOUND), 1);
        Steps(300);
    }
}

// Unloading the effect data while a fire burns ends the fire: its flame loop
// stops and it leaves the world before its flames and smoke, which belong to
// the pool of particle objects, are deleted. The world's next steps go on
// without it (a fire that kept its systems would steer deleted objects).
TEST_F(Fire, UnloadingEndsBurningFires)
{
    new BIGFIRE("fire", BK3DVECTOR(2, 0, -2), BK3DVECTOR(0, 0, 0), 10);
    Steps(5);
    ASSERT_EQ(Started(FIRE_LOOP_SOUND, true), 1);
    UnloadGameData();
    preloaded = false;
    EXPECT_FALSE(BKWorld->ObjectExists("fire"));
    for (const auto& b : device->Buffers)
        EXPECT_FALSE(b->Playing && b->Loop);
    Steps(5);
    EXPECT_FALSE(BKWorld->ObjectExists("fire"));
}

TEST_F(Fire, WithoutParticlesStillSoundsAndLives)
{
    BKRender->SetParticleMode(PARTICLES_NEVER);
    auto* fire = new BIGFIRE("quiet", BK3DVECTOR(2, 0, -2), BK3DVECTOR(0, 0, 0), 10);
    EXPECT_EQ(fire->Flames, nullptr);
    EXPECT_EQ(fire->Smoke, nullptr);
    Steps(10);
    EXPECT_EQ(Started(FIRE_LOOP_SOUND, true), 1);
    Steps(980);  // 9.9 s
    EXPECT_TRUE(BKWorld->ObjectExists("quiet"));
    Steps(20);
    EXPECT_FALSE(BKWorld->ObjectExists("quiet"));
}

}  // namespace
