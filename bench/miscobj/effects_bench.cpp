/*
 * Times one world update of dynamic objects under a fixed load of debris pieces and spark
 * particles. The engine starts once per process with a frame time of 0.01 and the game data
 * preloaded. Every effect is given a lifetime of 1e9 so that the load does not shrink across
 * iterations.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "debris.h"
#include "benchgame.h"
#include "engine.h"
#include "platform/random.h"
#include "preload.h"
#include "sparks.h"
#include "world.h"

namespace {

constexpr int GLASS_DEBRIS = 70;           // 7 pieces each
constexpr int WOOD_DEBRIS = 1;             // 14 pieces
constexpr int SPARK_SYSTEMS = 20;          // of 100 sparks each
constexpr int16_t SPARKS_PER_SYSTEM = 100;
constexpr float FOREVER = 1e9f;

struct Environment {
    Environment()
    {
        StartBenchGame("effects-bench", RECORD_DRIVER, 400);
        BKRender->SetFrameTime(0.01f);
        PreloadGameData();
    }
};

void Env()
{
    static Environment* env = new Environment;  // one engine per process
    (void)env;
}

void BM_StepWithDebrisAndSparks(benchmark::State& state)
{
    Env();
    BKsrand(7);
    BK3DPLANE ground;
    ground.y = 1;
    BK3DMESH mesh;
    mesh.Length = mesh.Height = mesh.Depth = 2;
    int pieces = 0;
    // The first GLASS_DEBRIS spawns are kind 1 and the rest kind 4, spaced one unit apart along x.
    for (int i = 0; i < GLASS_DEBRIS + WOOD_DEBRIS; ++i) {
        DEBRISOBJECT* d = SpawnDebris(i < GLASS_DEBRIS ? 1 : 4, 1, "", BK3DVECTOR(20.0f + i, 2, -20), BK3DVECTOR(3, 6, 1),
                                      &ground, &mesh);
        d->Lifetime = FOREVER;
        pieces += static_cast<int>(d->NumDebrisPieces);
    }
    PARTICLESYSTEMDEF def;
    LoadParticleDefinition("explosparks.sys", def);
    def.MaxParticles = def.PartsAtCreation = SPARKS_PER_SYSTEM;
    def.LifeTime = FOREVER;
    def.LifeTimeSpread = 0;
    CreateParticlePool(SPARKS_PER_SYSTEM, 2);
    int sparks = 0;
    for (int i = 0; i < SPARK_SYSTEMS; ++i)
        sparks += SpawnSparks(BK3DOBJECT::GetUniqueName(), &def, BK3DVECTOR(30, 3, -30), &ground)->GetNumActive();
    for (auto _ : state)
        BKWorld->UpdateDynamicObjects();
    state.counters["debris_pieces"] = pieces;
    state.counters["sparks"] = sparks;
    // Clears the world so the spawned effects do not outlive the benchmark.
    BKWorld->ClearWorld();
}
BENCHMARK(BM_StepWithDebrisAndSparks)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
