// A generated track of 32 x 32 fields (streets along every fourth row and
// column, crossings where they meet, checkpoints and drop objects) on the
// sample game, with the engine on the recording driver: reading and
// associating it, building its AI net, and ground height queries.

#include "ainet.h"
#include "benchgame.h"
#include "engine.h"
#include "random.h"
#include "trackobj.h"
#include "world.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int16_t BENCH_SIZE = 32;

void StartServices()
{
    // A static flag builds the game and the track once per process, since every benchmark calls
    // this first.
    static bool started = false;
    if (started)
        return;
    started = true;
    // The desktop values are set before the render engine starts on the recording driver.
    DesktopWidth = 1024, DesktopHeight = 768, DesktopDepth = 32, DesktopRefreshRate = 60;
    // The world is 32 * 20 = 640 units on a side, the same extent the height queries cover.
    StartBenchGame("track-bench", RECORD_DRIVER_PATH, BENCH_SIZE * 20.0f);
    // A fixed seed keeps the generated track the same on every run.
    BKsrand(1);
    new TRACKOBJECT();
    BKTrack->NewTrack(BENCH_SIZE, BENCH_SIZE, "hills8.bmp", 0.5f, 0, 0, 0);
    BKTrack->SetTrackName("bench32");
    for (int16_t y = 0; y < BENCH_SIZE; ++y)
        for (int16_t x = 0; x < BENCH_SIZE; ++x) {
            // Crossings take 2 x 2 fields at multiples of 8, placed only where the second row and
            // column exist. Streets then fill rows and columns that are 1 mod 4, wherever no big
            // object already covers the field.
            if (x % 8 == 0 && y % 8 == 0 && x + 1 < BENCH_SIZE && y + 1 < BENCH_SIZE)
                BKTrack->SetFieldObject("crossing.bfl", x, y, 0, 0);
            else if (y % 4 == 1 && BKTrack->GetBigFieldObjectID(x, y) == -1)
                BKTrack->SetFieldObject("street.bfl", x, y, 1, 0);
            else if (x % 4 == 1 && BKTrack->GetBigFieldObjectID(x, y) == -1)
                BKTrack->SetFieldObject("street.bfl", x, y, 0, 0);
        }
    // Eight checkpoints at x = 3, 7, ..., 31 on row 3, with the last argument running from -1 to
    // 6.
    for (int16_t k = 0; k < 8; ++k)
        BKTrack->AddCheckpoint(static_cast<int16_t>(4 * k + 3), 3, 0, "street.bfl", static_cast<int16_t>(k - 1));
    int16_t index;
    // Twenty drop objects alternating between crate and barrel, from (30, -50) to (581, -259).
    for (int k = 0; k < 20; ++k)
        BKTrack->AddDropObject(k % 2 ? "barrel.bdo" : "crate.bdo", 30.0f + 29 * k, -50.0f - 11 * k, 0, &index);
    // The saved bench32.trk is the file every benchmark loads.
    BKTrack->SaveTrack(0);
}

void BM_LoadAndAssociateTrack(benchmark::State& state)
{
    StartServices();
    for (auto _ : state) {
        String missing;
        BKTrack->LoadTrack("bench32.trk", 0, missing);
        BKTrack->Associate3DData(1, 1, 1, "day.amb");
        // Deleting the 3D data each round lets the next round associate from scratch.
        BKTrack->Delete3DData();
    }
    state.counters["fields"] = BENCH_SIZE * BENCH_SIZE;
}
BENCHMARK(BM_LoadAndAssociateTrack)->Unit(benchmark::kMillisecond);

void BM_BuildAINet(benchmark::State& state)
{
    StartServices();
    String missing;
    BKTrack->LoadTrack("bench32.trk", 0, missing);
    BKTrack->Associate3DData(1, 0, 0, "day.amb");
    int nodes = 0;
    for (auto _ : state) {
        AINET net;
        net.BuildNet();
        nodes = net.GetNumOfNodes();
    }
    // The node count comes from the last build; every build uses the same loaded track.
    state.counters["nodes"] = nodes;
    BKTrack->Delete3DData();
}
BENCHMARK(BM_BuildAINet)->Unit(benchmark::kMicrosecond);

void BM_HeightQueries(benchmark::State& state)
{
    StartServices();
    String missing;
    BKTrack->LoadTrack("bench32.trk", 0, missing);
    float sum = 0;
    int64_t queries = 0;
    for (auto _ : state) {
        // A grid stepped by 3.7 units over the 640 x 640 world, with z running negative: about 173
        // queries per row and about as many rows.
        for (float z = -1.3f; z > -BENCH_SIZE * 20.0f; z -= 3.7f)
            for (float x = 0.9f; x < BENCH_SIZE * 20.0f; x += 3.7f) {
                sum += BKTrack->GetTerrainHeight(BK3DVECTOR(x, 0, z));
                ++queries;
            }
        benchmark::DoNotOptimize(sum);
    }
    // queries is counted across all rounds, so it is already the total number of items.
    state.SetItemsProcessed(queries);
}
BENCHMARK(BM_HeightQueries);

}  // namespace

BENCHMARK_MAIN();
