// Speed of the P3D library and the converter: welding and the smoothing-group
// split against the pairwise reference up to the 32,767-vertex limit, P3D
// writing and reading in bytes per second, and whole conversions.
#include "benchfolder.h"
#include "benchmodels.h"
#include "mcconsole.h"
#include "mcconvert.h"
#include "mcdir.h"
#include "mcload3ds.h"
#include "mcoptions.h"
#include "mcweld.h"
#include "p3dmanag2.h"
#include "weldreference.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

void WeldArgs(benchmark::internal::Benchmark* b)
{
    // 32764 is the largest argument MakeGridMesh can hold: its 8191 quads have 32,764 vertices,
    // just under the int16 counts of the tables.
    for (int n : {1024, 4096, 16384, 32764})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

template <int (*Weld)(P3DMESH&)>
void BM_Weld(benchmark::State& state)
{
    std::vector<uint32_t> smoothing;
    for (auto _ : state) {
        // The grid is rebuilt untimed each round, so every timed weld starts from the same
        // unwelded mesh of duplicated corners.
        state.PauseTiming();
        MakeGridMesh(static_cast<int>(state.range(0)), smoothing);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Weld(P3DMesh[0]));
    }
    state.counters["vertices"] = static_cast<double>(state.range(0));
}
BENCHMARK_TEMPLATE(BM_Weld, WeldMeshVertices)->Name("Weld/linear")->Apply(WeldArgs);
BENCHMARK_TEMPLATE(BM_Weld, ReferenceWeld)->Name("Weld/pairwise")->Apply(WeldArgs);

template <int (*Split)(P3DMESH&, std::vector<uint32_t>&, std::ostream&)>
void BM_Split(benchmark::State& state)
{
    std::vector<uint32_t> smoothing;
    for (auto _ : state) {
        state.PauseTiming();
        MakeGridMesh(static_cast<int>(state.range(0)), smoothing);
        // Welding also happens outside the timing, so only the split is measured, on the welded
        // grid with its per-triangle smoothing values; out collects whatever the split writes.
        WeldMeshVertices(P3DMesh[0]);
        std::ostringstream out;
        state.ResumeTiming();
        benchmark::DoNotOptimize(Split(P3DMesh[0], smoothing, out));
    }
}
BENCHMARK_TEMPLATE(BM_Split, SplitSmoothingGroups)->Name("Split/linear")->Apply(WeldArgs);
BENCHMARK_TEMPLATE(BM_Split, ReferenceSplit)->Name("Split/pairwise")->Apply(WeldArgs);

// Eight meshes at the vertex limit: about 7 MB of P3D.
void MakeLargeModel()
{
    std::vector<uint32_t> smoothing;
    MakeGridMesh(32764, smoothing);
    // Mesh 0 is copied before the tables are reallocated for eight meshes; the copy is then given
    // to each mesh under a distinct name.
    P3DMESH one = P3DMesh[0];
    P3DAllocMeshes(8);
    P3DNumMeshes = 8;
    for (int m = 0; m < 8; ++m) {
        P3DMesh[static_cast<size_t>(m)] = one;
        P3DMesh[static_cast<size_t>(m)].Name = "mesh" + std::to_string(m);
    }
    // Lights and model size are set here so the written file does not depend on what an earlier
    // benchmark left in the global tables.
    P3DNumLights = 0;
    P3DModelSize = {1, 1, 1};
}

void BM_P3DWrite(benchmark::State& state)
{
    MakeLargeModel();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = P3DBuildFile().size();
    // bytes holds the size from the last round. Every round builds the same file, so size times
    // rounds is the total written.
    state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_P3DWrite)->Unit(benchmark::kMillisecond);

void BM_P3DRead(benchmark::State& state)
{
    MakeLargeModel();
    std::vector<uint8_t> file = P3DBuildFile();
    const std::string path = BenchFolder("p3d-bench") + "/read.p3d";
    // The file is written once before the loop, so each round times only P3DLoad; a nonzero return
    // marks the run as failed.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    for (auto _ : state)
        if (P3DLoad(path) != 0)
            state.SkipWithError("load failed");
    state.SetBytesProcessed(static_cast<int64_t>(file.size() * state.iterations()));
}
BENCHMARK(BM_P3DRead)->Unit(benchmark::kMillisecond);

// A game folder for the conversion (the TEXTURES key), console output dropped.
class NullBuffer : public std::streambuf {
protected:
    // Returning c rather than EOF reports every character as written, so console output succeeds
    // and is discarded.
    int overflow(int c) override { return c; }
};

std::string ConversionGame()
{
    // root doubles as a done flag: the folders, the ini file, the 3DS scene and the directory
    // service are set up only on the first call.
    static std::string root;
    if (!root.empty())
        return root;
    namespace fs = std::filesystem;
    root = BenchFolder("p3d-bench-game");
    fs::create_directories(root + "/Editor");
    fs::create_directories(root + "/Textures");
    std::ofstream(root + "/brknpath.ini") << "[Brakkon]\r\nPath=" << root << "\r\n";
    Write3DS(root + "/Editor/large.3ds", LargeScene());
    // BrakkonDirectory is constructed only after the working folder becomes root, whose
    // brknpath.ini points Path at that same folder.
    fs::current_path(root);
    new BrakkonDirectory();
    return root;
}

void Convert(benchmark::State& state, const std::string& path, bool sgs)
{
    static NullBuffer null;
    // Console output goes to the null buffer for the whole loop. It is restored afterwards, also
    // when a failed load ends the loop early.
    std::streambuf* old = std::cout.rdbuf(&null);
    for (auto _ : state) {
        Lib3dsFile* file = Load3DSFile(path);
        if (!file) {
            state.SkipWithError("load failed");
            break;
        }
        // Options are reset to defaults every round so that sgs is the only difference between the
        // two runs of BM_ConvertLarge.
        Options = ConverterOptions();
        Options.sgs = sgs;
        ConvertScene(file, "car.3ds");
        benchmark::DoNotOptimize(P3DBuildFile());
        lib3ds_file_free(file);
    }
    std::cout.rdbuf(old);
    // Triangles of mesh 0 from the last conversion, or 0 if the conversion produced no meshes.
    state.counters["triangles"] = P3DNumMeshes > 0 ? P3DMesh[0].NumPolys : 0;
}

void BM_ConvertLarge(benchmark::State& state)
{
    Convert(state, ConversionGame() + "/Editor/large.3ds", state.range(0) != 0);
}
BENCHMARK(BM_ConvertLarge)->Arg(0)->Arg(1)->ArgName("sgs")->Unit(benchmark::kMillisecond);

void BM_ConvertFels(benchmark::State& state)
{
    // Called only for its set-up of the game folder and directory service; the converted file
    // comes from the given path instead.
    ConversionGame();
    Convert(state, "/usr/share/assimp/models/3DS/fels.3ds", false);
}
BENCHMARK(BM_ConvertFels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
