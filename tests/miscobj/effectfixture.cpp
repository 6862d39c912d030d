/*
 * Sets up each effect test: game services in a scratch directory, an engine world of 400, a frame
 * time of 0.01 and a sound engine on a null device. SetUp preloads game data only when
 * PreloadAtStart says so, and TearDown unloads only what was loaded. Steps drives world updates,
 * and Started inspects the null device's buffers.
 */
#include "effectfixture.h"

#include <memory>

#include "engine.h"
#include "partobj.h"
#include "path.h"
#include "preload.h"
#include "soundengine.h"
#include "world.h"

void EffectTest::SetUp()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    services.Start(dir.Path(), "effects.log");
    root = services.root;
    StartEngineWorld("effects test", 400, false);
    BKRender->SetFrameTime(0.01f);
    // The raw pointer is taken before ownership moves into the SoundEngine. It stays valid until
    // TearDown deletes BKSound.
    auto d = std::make_unique<NullSoundDevice>();
    device = d.get();
    // A static int whose address outlives every sound engine serves as the window pointer.
    static int window;
    BKSound = new SoundEngine(&window, std::move(d));
    ClearParticleDefinitionCache();
    if (PreloadAtStart()) {
        PreloadGameData();
        preloaded = true;
    }
}

void EffectTest::TearDown()
{
    BKWorld->ClearWorld();
    if (preloaded)
        UnloadGameData();
    DeleteParticlePools();
    delete BKSound;
    BKSound = nullptr;
    StopEngineWorld();
    services.Stop();
}

void EffectTest::Steps(int n)
{
    for (int i = 0; i < n; ++i)
        BKWorld->UpdateDynamicObjects();
}

int EffectTest::Started(const std::string& sound, bool loopingOnly) const
{
    const SOUNDSAMPLE* s = BKSound->GetSound(BKSound->FindSound(sound));
    // A sound that cannot be found counts as never started.
    if (!s)
        return 0;
    int n = 0;
    for (const auto& b : device->Buffers)
        if (b->Plays > 0 && b->Samples == s->SampleData && (!loopingOnly || b->Loop))
            ++n;
    return n;
}
