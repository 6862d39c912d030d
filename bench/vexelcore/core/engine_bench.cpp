// The engine started on a generated sample game folder with the recording
// driver; texture references load and free a 512 x 512 picture each round.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bbm.h"
#include "benchfolder.h"
#include "engine.h"
#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "recordlog.h"
#include "sampleengine.h"
#include "samplegame.h"
#include "shadinginfo.h"

namespace {

constexpr int PICTURE_SIZE = 512;
constexpr int FOLDER_TEXTURES = 1024;  // pictures in the folder of the many-textures round
constexpr int SMALL_PICTURE = 8;

// Vertices the driver received since the log was last cleared.
double RecordedVertices()
{
    size_t bytes = 0;
    for (size_t i = 0; i < rendrv_record_count(); ++i) {
        const RecordedCall* c = rendrv_record_call(i);
        if (c->Slot == 29)
            bytes += c->Size;
    }
    return static_cast<double>(bytes / sizeof(SCREENVERTEX));
}

struct Environment {
    std::string root;
    size_t tgaBytes = 0, ddsBytes = 0;

    Environment()
    {
        setenv("BRAKKON_RENDER_DRIVER", RECORD_DRIVER, 1);
        root = BenchFolder("engine-bench") + "/Game";
        const std::string program = WriteSampleGame(root);
        std::vector<uint32_t> px(PICTURE_SIZE * PICTURE_SIZE);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        const std::vector<uint8_t> tga = MakeSampleTGA(PICTURE_SIZE, PICTURE_SIZE, px.data());
        const std::vector<uint8_t> dds = MakeSampleDDS(PICTURE_SIZE, PICTURE_SIZE, px.data());
        Write(root + "/Textures/bench/picture.tga", tga);
        Write(root + "/Textures/bench/other.dds", dds);
        const std::vector<uint8_t> small = MakeSampleTGA(SMALL_PICTURE, SMALL_PICTURE, px.data());
        for (int i = 0; i < FOLDER_TEXTURES; ++i)
            Write(root + "/Textures/many/t" + std::to_string(i) + ".tga", small);
        tgaBytes = tga.size();
        ddsBytes = dds.size();
        std::filesystem::current_path(program);
        BKLog = new LogFile("bench.log");
        std::filesystem::current_path(root);
        BKDir = new BrakkonDirectory();
        BKLocalize = new LocalizationEngine();
        StartRenderEngine(nullptr, 0, "bench", STARTUP_NORMAL);
    }
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

Environment& Env()
{
    static Environment* env = new Environment;  // one engine per process
    return *env;
}

void LoadTexture(benchmark::State& state, const char* name, size_t bytes)
{
    RenderEngine& e = *BKRender;
    for (auto _ : state) {
        e.ReferenceTexture(name, 0);
        e.DereferenceTexture(name);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_LoadTGA(benchmark::State& state) { LoadTexture(state, "bench/picture.tga", Env().tgaBytes); }
void BM_LoadDDS(benchmark::State& state) { LoadTexture(state, "bench/other.tga", Env().ddsBytes); }

// Every picture of a folder of 1,024 loaded and freed: the name lookups (each
// texture probes several names that do not exist) dominate.
void BM_LoadFolderTextures(benchmark::State& state)
{
    Env();
    RenderEngine& e = *BKRender;
    std::vector<std::string> names;
    for (int i = 0; i < FOLDER_TEXTURES; ++i)
        names.push_back("many/t" + std::to_string(i) + ".tga");
    for (auto _ : state)
        for (const std::string& name : names) {
            e.ReferenceTexture(name, 0);
            e.DereferenceTexture(name);
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FOLDER_TEXTURES);
}

void BM_DrawText(benchmark::State& state)
{
    Env();
    RenderEngine& e = *BKRender;
    const std::string line = "The quick brown fox jumps over the lazy dog 0123456789 |";
    std::string text;
    while (text.size() < 1000)
        text += line;
    e.BeginScene();
    for (auto _ : state) {
        e.DisplayText(0, 10, 10, text.c_str(), 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
        rendrv_record_clear();
    }
    e.DisplayText(0, 10, 10, text.c_str(), 0xFFFFFF, 1.0f, SHADER_DIFFUSE);
    state.counters["vertices_per_text"] = RecordedVertices();
    rendrv_record_clear();
    e.EndScene();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_DrawEffectText(benchmark::State& state)
{
    Env();
    RenderEngine& e = *BKRender;
    std::string text;
    while (text.size() < 1000)
        text += "\\3Score\\d: 12345 \\+big\\- small |";
    e.BeginScene();
    for (auto _ : state) {
        e.DisplayEffectText(0, 0, 2, 0, 10, 10, text.c_str(), 0xFFFFFF, 1.0f, nullptr, nullptr, 1.0f);
        rendrv_record_clear();
    }
    e.DisplayEffectText(0, 0, 2, 0, 10, 10, text.c_str(), 0xFFFFFF, 1.0f, nullptr, nullptr, 1.0f);
    state.counters["vertices_per_text"] = RecordedVertices();
    rendrv_record_clear();
    e.EndScene();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_LoadTGA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDDS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFolderTextures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawText);
BENCHMARK(BM_DrawEffectText);
BENCHMARK_MAIN();
