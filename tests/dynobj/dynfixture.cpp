/*
 * Sets up and tears down the dynamic-object test fixture. SetUp writes the sample tree, dynamics
 * and cars into the scratch folder, then creates the global directory, database and world, and
 * sends crash sounds into PlayedSounds. TearDown deletes the globals in reverse order and sets
 * them to null. It puts PlayCrashSoundThroughEngine back as the crash-sound hook and clears the
 * effect hooks and the track view.
 */
#include "dynfixture.h"

#include "dynhooks.h"
#include "dynscene.h"
#include "gamedbs.h"
#include "path.h"
#include "platform/random.h"
#include "samplegame.h"
#include "world.h"

std::vector<PlayedSound> PlayedSounds;

namespace {

// Keeps only the sound's name and the position, which it dereferences, so callers must pass a
// position. It returns 1 on every call.
int RecordSound(const char* name, int8_t, const BK3DVECTOR* position, const BK3DVECTOR*)
{
    PlayedSounds.push_back({name, *position});
    return 1;
}

}  // namespace

void DynTest::SetUp()
{
    WriteSampleTree(root.Path());
    WriteSampleDynamics(root.Path());
    WriteSampleCars(root.Path());
    BKDir = new BrakkonDirectory(root.Path());
    BKValue = new GameDatabase();
    BKWorld = new BK3DWORLD(400, 400);
    PlayedSounds.clear();
    PlayCrashSoundHook = RecordSound;
    // A fixed seed makes each test's random draws repeat from run to run.
    BKsrand(1);
}

void DynTest::TearDown()
{
    delete BKWorld;
    BKWorld = nullptr;
    delete BKValue;
    BKValue = nullptr;
    delete BKDir;
    BKDir = nullptr;
    PlayCrashSoundHook = PlayCrashSoundThroughEngine;
    SpawnExplosionHook = nullptr;
    SpawnDebrisHook = nullptr;
    SpawnFireHook = nullptr;
    SpawnParticlesHook = nullptr;
    ExplosionHook = nullptr;
    DynamicsTrack = nullptr;
}

void RunSteps(int steps, const std::vector<BK3DDYNAMICOBJECT*>& objects, const std::vector<BK3DOBJECT*>& statics)
{
    for (int i = 0; i < steps; ++i)
        StepScene(objects, statics);
}
