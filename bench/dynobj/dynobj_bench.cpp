// One physics step of n awake boxes on a floor of 200 triangles, packed so that
// each touches the floor and its neighbours. "Step" times the world's update
// with the candidate lists filled outside the timing; "StepWithBroadPhase"
// includes the sweep that fills them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "dynscene.h"
#include "gamedbs.h"
#include "path.h"
#include "samplegame.h"
#include "world.h"

namespace {

struct Scene {
    std::string folder;
    BK3DPOLYGONOBJECT* floor = nullptr;
    std::vector<BK3DDYNAMICOBJECT*> boxes;
    std::vector<BK3DOBJECT*> statics;

    explicit Scene(int n)
    {
        folder = BenchFolder("dynobj-bench") + "/" + std::to_string(n);
        WriteSampleTree(folder);
        BKDir = new BrakkonDirectory(folder);
        BKValue = new GameDatabase();
        BKWorld = new BK3DWORLD(200, 200);
        floor = MakeTiledFloor("floor", 10, 4);  // 40 x 40, 200 triangles
        statics = {floor};
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            const float x = (i % side - side / 2) * 1.0f, z = (i / side - side / 2) * 1.0f;
            boxes.push_back(MakeBox("box" + std::to_string(i), OBJMAT_WOOD, 40, 0.5f, 0.5f, 0.5f, {x, 0.47f, z}));
        }
        // Settle into contact for a second.
        for (int s = 0; s < 100; ++s)
            StepScene(boxes, statics);
    }
    ~Scene()
    {
        delete BKWorld;
        BKWorld = nullptr;
        delete floor;
        delete BKValue;
        BKValue = nullptr;
        delete BKDir;
        BKDir = nullptr;
        std::filesystem::remove_all(folder);
    }
    void Wake()
    {
        for (BK3DDYNAMICOBJECT* b : boxes)
            b->WakeUp();
    }
};

void Step(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        scene.Wake();
        FillCandidates(scene.boxes, scene.statics);
        state.ResumeTiming();
        BKWorld->UpdateDynamicObjects();
    }
    state.counters["objects"] = static_cast<double>(scene.boxes.size());
}

void StepWithBroadPhase(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.Wake();
        StepScene(scene.boxes, scene.statics);
    }
}

}  // namespace

BENCHMARK(Step)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepWithBroadPhase)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
