// The engine started on a generated sample game folder with the recording
// driver; texture references load and free a 512 x 512 picture each round, and
// the 1,024 pictures of one folder, which are also decoded from memory.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "textureimage.h"

namespace {

constexpr int PICTURE_SIZE = 512;
constexpr int FOLDER_TEXTURES = 1024;  // pictures in the folder of the many-textures round
// Sizes of the folder's pictures (the benchmarks' arguments): tiny ones, whose
// loads are all name lookups and file opening, ones of a small game texture,
// and ones of a larger texture.
constexpr int FOLDER_PICTURE_SIZES[] = {8, 64, 128};

void FolderPictureSizes(benchmark::internal::Benchmark* b)
{
    for (int size : FOLDER_PICTURE_SIZES)
        b->Arg(size);
}

// count pixels of an opaque noise picture.
std::vector<uint32_t> NoisePixels(size_t count)
{
    std::vector<uint32_t> px(count);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    return px;
}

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

// The folder below Textures that holds the pictures of one size.
std::string FolderOf(int size) { return "many" + std::to_string(size); }

struct Environment {
    std::string root;
    size_t tgaBytes = 0, ddsBytes = 0;

    Environment()
    {
        setenv("BRAKKON_RENDER_DRIVER", RECORD_DRIVER, 1);
        root = BenchFolder("engine-bench") + "/Game";
        const std::string program = WriteSampleGame(root);
        const std::vector<uint32_t> px = NoisePixels(PICTURE_SIZE * PICTURE_SIZE);
        const std::vector<uint8_t> tga = MakeSampleTGA(PICTURE_SIZE, PICTURE_SIZE, px.data());
        const std::vector<uint8_t> dds = MakeSampleDDS(PICTURE_SIZE, PICTURE_SIZE, px.data());
        Write(root + "/Textures/bench/picture.tga", tga);
        Write(root + "/Textures/bench/other.dds", dds);
        tgaBytes = tga.size();
        ddsBytes = dds.size();
        std::filesystem::current_path(program);
        BKLog = new LogFile("bench.log");
        std::filesystem::current_path(root);
        BKDir = new BrakkonDirectory();
        BKLocalize = new LocalizationEngine();
        StartRenderEngine(nullptr, 0, "bench", STARTUP_NORMAL);
    }
    // The folder of 1,024 pictures of one size, made the first time it is asked for.
    std::string Folder(int size)
    {
        const std::string folder = root + "/Textures/" + FolderOf(size) + "/";
        if (!std::filesystem::exists(folder)) {
            const std::vector<uint32_t> px = NoisePixels(static_cast<size_t>(size) * static_cast<size_t>(size));
            const std::vector<uint8_t> picture = MakeSampleTGA(size, size, px.data());
            for (int i = 0; i < FOLDER_TEXTURES; ++i)
                Write(folder + "t" + std::to_string(i) + ".tga", picture);
        }
        return folder;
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

// Every picture of a folder of 1,024 loaded and freed (argument: their size):
// for tiny pictures the name lookups and the opening of the files dominate.
// The recording driver's call log is emptied after each round, as the text
// rounds do: grown over a whole run, it spreads the loads' memory over pages
// never touched before, a cost of the recording and not of the loads.
void BM_LoadFolderTextures(benchmark::State& state)
{
    Env().Folder(static_cast<int>(state.range(0)));
    RenderEngine& e = *BKRender;
    std::vector<std::string> names;
    for (int i = 0; i < FOLDER_TEXTURES; ++i)
        names.push_back(FolderOf(static_cast<int>(state.range(0))) + "/t" + std::to_string(i) + ".tga");
    for (auto _ : state) {
        for (const std::string& name : names) {
            e.ReferenceTexture(name, 0);
            e.DereferenceTexture(name);
        }
        rendrv_record_clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FOLDER_TEXTURES);
}

// The same 1,024 pictures decoded from memory as the driver decodes them (with
// their mip levels): what the loads above cost beyond the names and the disk.
void BM_DecodeFolderTextures(benchmark::State& state)
{
    const std::string folder = Env().Folder(static_cast<int>(state.range(0)));
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < FOLDER_TEXTURES; ++i) {
        std::ifstream in(folder + "t" + std::to_string(i) + ".tga", std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string error;
    for (auto _ : state)
        for (const std::vector<uint8_t>& bytes : files) {
            TextureImage image;
            if (!image.Decode(bytes, "t.tga", true, error))
                state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(image);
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
BENCHMARK(BM_LoadFolderTextures)->Apply(FolderPictureSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFolderTextures)->Apply(FolderPictureSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawText);
BENCHMARK(BM_DrawEffectText);
BENCHMARK_MAIN();
