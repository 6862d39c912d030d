/*
 * Benchmarks tile work in three parts. The first builds and reshades a crossing tile from a tile
 * file written when the engine starts. The second plants vegetation copies for 2000 tiles straight
 * through PlantVegetation, without the engine. The third reads a node file. Env starts the engine
 * once per process, and the benchmarks that need it call Env first.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchgame.h"
#include "engine.h"
#include "fieldobject.h"
#include "platform/random.h"
#include "vegplant.h"
#include "world.h"

namespace {

// The crossing's model with three vegetation sets.
const char* const BENCH_BFL =
    "Brakkon tile object\r\nBench crossing\r\ncrossing.p3d\r\n2 2\r\nGROUND_FLAT 0\r\nNONE\r\n"
    "0.0\r\n0\r\n0\r\n0\r\ndefault\r\nstop\r\n\r\n"
    "------------------- VEGETATION -------------------\r\n\r\n3\r\n"
    "\r\nNext: 1\r\nshrub.veg\r\n1.0\r\n10.0 -10.0\r\n16.0 16.0\r\nauto\r\n"
    "\r\nNext: 2\r\nfern.veg\r\n1.0\r\n30.0 -30.0\r\n16.0 16.0\r\nauto\r\n"
    "\r\nNext: 3\r\nshrub.veg\r\n1.0\r\n30.0 -10.0\r\n16.0 16.0\r\n0.5\r\n";

struct Environment {
    Environment()
    {
        // StartBenchGame gives the game root; the tile file is written under its TrkData/Tiles
        // folder.
        const std::string root = StartBenchGame("tile-bench", RECORD_DRIVER, 120);
        FILE* f = std::fopen((root + "/TrkData/Tiles/bench.bfl").c_str(), "wb");
        std::fputs(BENCH_BFL, f);
        std::fclose(f);
    }
};

void Env()
{
    // The pointer is never deleted, so the engine lasts for the whole process.
    static Environment* env = new Environment;  // one engine per process
    (void)env;
}

void BM_BuildTileWithVegetationAndShadows(benchmark::State& state)
{
    Env();
    int copies = 0;
    for (auto _ : state) {
        // A fixed seed in every pass makes each built tile place the same vegetation.
        BKsrand(5);
        auto* t = new BK3DFIELDOBJECT("benchtile", "bench.bfl", 1, 1, 1, 1, 0.0f, 0.0f);
        t->ReshadeFieldObject();
        copies = t->GetNumVegetation();
        // Deleting the tile by name lets the next pass build it again under the same name.
        BKWorld->DeleteObject("benchtile", true);
    }
    state.counters["copies"] = copies;
}
BENCHMARK(BM_BuildTileWithVegetationAndShadows)->Unit(benchmark::kMillisecond);

void BM_Plant40000Copies(benchmark::State& state)
{
    constexpr int TILES = 2000;  // 20 copies each
    VEGETATIONVALUES v;
    v.MinCopies = v.MaxCopies = 8;
    v.MinScaling = 0.5f;
    v.MaxScaling = 1.5f;
    v.ModelDistance = 40;
    v.HideDistance = 120;
    std::vector<VEGETATIONINSTANCETEMP> sets(3);
    for (VEGETATIONINSTANCETEMP& s : sets) {
        s.Probability = 1;
        s.Center = BK3DVECTOR(10, 0, -10);
        s.Box = BK3DVECTOR(16, 0, 16);
    }
    // Every set index gets the same values.
    auto values = [&](int) -> const VEGETATIONVALUES& { return v; };
    PLANTINGTILE tile;
    tile.ModelLength = tile.ModelDepth = 20;
    tile.ModelHeight = 1;
    tile.OnTrack = true;
    std::vector<VEGETATIONINSTANCE*> planted;
    // Reserving the largest possible count keeps reallocation out of the timed loop.
    planted.reserve(TILES * MAX_VEGETATION_COPIES);
    for (auto _ : state) {
        for (int i = 0; i < TILES; ++i) {
            // Tiles lie 50 to a row: i = 123 gives field (23, 2).
            tile.FieldX = i % 50;
            tile.FieldY = i / 50;
            for (const VEGETATIONINSTANCE& c : PlantVegetation(tile, sets, values, VEGETATION_3D_BEST))
                planted.push_back(new VEGETATIONINSTANCE(c));
        }
        // The copies are released in every pass so memory does not grow from pass to pass.
        for (VEGETATIONINSTANCE* c : planted)
            ReleaseVegetationInstance(c);
        planted.clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * TILES * MAX_VEGETATION_COPIES);
}
BENCHMARK(BM_Plant40000Copies)->Unit(benchmark::kMillisecond);

void BM_ReadNodeFile(benchmark::State& state)
{
    Env();
    for (auto _ : state) {
        // Rotation 1, mirrored, on a 2x2 tile; the list is deleted in every pass.
        NODELIST* l = ReadNodeFile("crossing.bfl", 1, 1, 2, 2);
        benchmark::DoNotOptimize(l);
        delete l;
    }
}
BENCHMARK(BM_ReadNodeFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
