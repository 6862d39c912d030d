/*
 * Measures how fast generated P3D files are parsed and how fast the sun and point-light passes run
 * over synthetic polygons. Each benchmark builds its input once, before its timed loop, so only
 * the parse or the lighting calls are measured. ManyBoxes and LargeModel describe a model through
 * SampleP3DModel and turn it into bytes with BuildSampleP3D, which ParseP3D then reads back.
 * Throughput is reported as bytes or polygons per iteration.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine.h"
#include "light.h"
#include "p3dparse.h"
#include "polygon.h"
#include "samplescene.h"

namespace {

// A model of many boxes: 12 triangles each.
std::vector<uint8_t> ManyBoxes(int boxes)
{
    // Each box is shifted by its index along the first axis and gets a unique name, and its
    // texture argument alternates between 0 and 1 by index parity.
    SampleP3DModel m;
    m.Extent[0] = m.Extent[1] = m.Extent[2] = 100;
    m.Textures = {"a.tga", "b.tga"};
    for (int i = 0; i < boxes; ++i)
        m.Meshes.push_back(SampleBoxMesh("box" + std::to_string(i), 2, static_cast<float>(i), 0, 0, 0.5f, 0.5f, 0.5f,
                                         static_cast<uint8_t>(i % 2)));
    return BuildSampleP3D(m);
}

void BM_ParseP3D(benchmark::State& state)
{
    // The file is built outside the loop, so generating it is never part of the measured time.
    const std::vector<uint8_t> bytes = ManyBoxes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The callback returns true for every string the parser passes it.
        P3DFILEMODEL m = ParseP3D(
            bytes.data(), bytes.size(), [](const String&) { return true; }, false);
        // DoNotOptimize keeps the parsed meshes observable so the parse cannot be dropped as dead
        // code.
        benchmark::DoNotOptimize(m.Meshes.data());
    }
    // The byte rate is iterations times file size; for example, 1,000 iterations of a 20,000-byte
    // file report 20,000,000 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
// With 12 triangles per box, the two runs parse 192 and 3,072 triangles.
BENCHMARK(BM_ParseP3D)->Arg(16)->Arg(256);

// Six meshes of a grid near the triangle limit (16,384 vertices, 32,258
// triangles each): about 7 MB of P3D.
std::vector<uint8_t> LargeModel()
{
    // With SIDE 128 the grid has 128 × 128 = 16,384 vertices and 2 × 127 × 127 = 32,258 triangles.
    constexpr int SIDE = 128;
    SampleP3DModel m;
    m.Extent[0] = m.Extent[1] = m.Extent[2] = SIDE;
    m.Textures = {"a.tga", "b.tga"};
    SampleP3DMesh grid;
    for (int z = 0; z < SIDE; ++z)
        for (int x = 0; x < SIDE; ++x)
            grid.Vertices.insert(grid.Vertices.end(), {static_cast<float>(x), 0.0f, static_cast<float>(z)});
    for (int z = 0; z + 1 < SIDE; ++z)
        for (int x = 0; x + 1 < SIDE; ++x) {
            // Row-major vertex index; the largest value, 127 × 128 + 127 = 16,383, still fits in
            // int16_t.
            const auto at = [](int cx, int cz) { return static_cast<int16_t>(cz * SIDE + cx); };
            // Texture alternates by row and kind cycles through 0 to 5 across each row.
            const uint8_t texture = static_cast<uint8_t>(z % 2), kind = static_cast<uint8_t>(x % 6);
            // Each grid cell is split along its diagonal into two triangles, with texture
            // coordinates matching the cell corners.
            grid.Triangles.push_back(
                {{at(x, z), at(x + 1, z), at(x + 1, z + 1)}, {{0, 0}, {1, 0}, {1, 1}}, texture, kind});
            grid.Triangles.push_back(
                {{at(x, z), at(x + 1, z + 1), at(x, z + 1)}, {{0, 0}, {1, 1}, {0, 1}}, texture, kind});
        }
    // The same grid is copied six times, and only the mesh names differ.
    for (int i = 0; i < 6; ++i) {
        grid.Name = "mesh" + std::to_string(i);
        m.Meshes.push_back(grid);
    }
    return BuildSampleP3D(m);
}

void BM_ParseP3DLarge(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = LargeModel();
    for (auto _ : state) {
        P3DFILEMODEL m = ParseP3D(
            bytes.data(), bytes.size(), [](const String&) { return true; }, false);
        benchmark::DoNotOptimize(m.Meshes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    // file_bytes shows the input size next to the timing, since this benchmark takes no size
    // argument.
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ParseP3DLarge)->Unit(benchmark::kMillisecond);

void BM_VertexLighting(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Three vertices are set up per polygon; their positions repeat with periods 17 and 13 along
    // two axes.
    std::vector<BK3DVERTEX> vertices(static_cast<size_t>(3 * n));
    std::vector<BK3DPOLYGON> polygons(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            vertices[static_cast<size_t>(3 * i + k)] = BK3DVERTEX{
                static_cast<float>(i % 17), static_cast<float>(k), static_cast<float>(i % 13), 0, 1, 0, 127, 0};
        BK3DPOLYGON& p = polygons[static_cast<size_t>(i)];
        // All three corners of a polygon refer to one vertex, 3*i reduced modulo 30000; for n =
        // 10,000 the largest index is 29,997, so no wrap happens.
        p.P1 = static_cast<int16_t>(3 * i % 30000), p.P2 = p.P1, p.P3 = p.P1;
        // Type cycles through 0, 1 and 2 so each polygon type is exercised.
        p.Type = static_cast<uint8_t>(i % 3);
        p.Normal = BK3DVECTOR(0, 1, 0);
        p.Shade1 = p.Shade2 = p.Shade3 = 127;
    }
    LIGHTINGVALUES values;
    values.Sun = BK3DVECTOR(0.3f, 0.9f, 0.3f);
    BK3DLIGHT lights[2];
    lights[0].Position = BK3DVECTOR(5, -2, 5);
    lights[1].Position = BK3DVECTOR(10, -2, 3);
    // Both lighting passes run on the same arrays on every iteration, and ClobberMemory forces
    // their writes to count as observable.
    for (auto _ : state) {
        ApplySunLighting(vertices.data(), n, polygons.data(), 0.25f, nullptr, values);
        ApplyPointLights(vertices.data(), n, polygons.data(), 2, lights, nullptr);
        benchmark::ClobberMemory();
    }
    // Items are polygons, so the rate reads as polygons lit per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_VertexLighting)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
