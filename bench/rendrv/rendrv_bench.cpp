// Frames per second of clear + 10,000 textured triangles through slot 29 +
// present (+ frame-buffer lock) at 1024 x 768.

#include "rendrvinterface.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int TRIANGLES = 10000;
constexpr int BLOCK_TRIANGLES = 512;  // the renderer's block size

// Everything a frame needs, built once and shared by both benchmarks.
struct Scene {
    RenderDriverInterface* Driver = nullptr;
    DriverTexture* Texture = nullptr;
    RASTERSTATE State;
    std::vector<SCREENVERTEX> Vertices;
};

Scene& TheScene()
{
    static Scene scene = [] {
        Scene s;
        // A failure to open the driver library, find its init symbol or start the driver ends the
        // process, since no frame could be drawn.
        void* library = dlopen(GL_DRIVER, RTLD_NOW | RTLD_LOCAL);
        auto init = library ? reinterpret_cast<RendrvInitFunction>(dlsym(library, "rendrv_init")) : nullptr;
        WindowHandle window = nullptr;
        s.Driver = init ? init(nullptr, &window, "-4:3", nullptr) : nullptr;
        if (!s.Driver) {
            std::fprintf(stderr, "render driver not available\n");
            std::exit(1);
        }
        DRIVERMODE mode;
        mode.Width = WIDTH;
        mode.Height = HEIGHT;
        s.Driver->SetDisplayMode(&mode);
        SURFACEDESC format;
        format.HasAlpha = 1;
        s.Texture = s.Driver->CreateTexture(64, 64, &format);
        SURFACEDESC desc;
        auto* p = static_cast<uint8_t*>(s.Texture->LockLevel(0, &desc));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Rows are stepped by the driver's pitch rather than 64 * 4, since the locked
                // level's rows may be wider; x * 4 and y * 4 stay within 0 to 252.
                uint8_t* t = p + y * desc.Pitch + x * 4;
                t[0] = static_cast<uint8_t>(x * 4);
                t[1] = static_cast<uint8_t>(y * 4);
                // Channel 2 alternates 0 and 255 in 8 x 8 blocks, a checkerboard over the
                // gradients of channels 0 and 1; alpha is always opaque.
                t[2] = static_cast<uint8_t>(((x / 8 + y / 8) & 1) * 255);
                t[3] = 255;
            }
        s.Texture->UnlockLevel(0);
        s.Texture->BindToStage(0);
        s.State.ZEnable = 1;
        // Stage 0 multiplies the texture by the vertex colour; stage 1 is disabled so only that
        // one stage is used.
        s.State.Stages[0].ColorOp = TOP_MODULATE;
        s.State.Stages[0].ColorArg1 = TA_TEXTURE;
        s.State.Stages[0].ColorArg2 = TA_DIFFUSE;
        s.State.Stages[1].ColorOp = TOP_DISABLE;
        s.Driver->ApplyRenderStateBlock(&s.State);
        // Triangles of about 40 x 40 pixels spread over the screen.
        for (int i = 0; i < TRIANGLES; ++i) {
            // The modulos keep x below 984 and y below 728, so each triangle with its 40-pixel
            // legs stays on the 1024 x 768 screen; z cycles from 0 to 0.99 in steps of 0.01.
            float x = static_cast<float>((i * 37) % (WIDTH - 40));
            float y = static_cast<float>((i * 53) % (HEIGHT - 40));
            float z = static_cast<float>(i % 100) / 100.0f;
            // The unsigned multiply wraps, and the shift clears the top byte, so the OR sets alpha
            // to 255 while the colour varies per triangle.
            uint32_t c = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
            s.Vertices.push_back({x, y, z, 1, c, 0xFF000000, 0, 0});
            s.Vertices.push_back({x + 40, y, z, 1, c, 0xFF000000, 1, 0});
            s.Vertices.push_back({x, y + 40, z, 1, c, 0xFF000000, 0, 1});
        }
        return s;
    }();
    return scene;
}

void DrawFrame(Scene& s, bool lock)
{
    s.Driver->ClearTarget(1, 1, 0.2f, 0.3f, 0.4f);
    // The 10,000 triangles go out as 19 blocks of 512 and a last block of 272, each block starting
    // at vertex first * 3.
    for (int first = 0; first < TRIANGLES; first += BLOCK_TRIANGLES) {
        int count = std::min(BLOCK_TRIANGLES, TRIANGLES - first);
        s.Driver->DrawScreenVertices(&s.Vertices[static_cast<size_t>(first) * 3], static_cast<uint32_t>(count * 3),
                                     PRIMITIVE_TRIANGLELIST);
    }
    s.Driver->EndDeviceScene();
    s.Driver->Present();
    // Locking after Present reads back the finished frame, which is the extra cost
    // BM_FrameWithLock measures.
    if (lock) {
        SURFACEDESC desc;
        void* pixels = s.Driver->LockFrameBuffer(&desc);
        benchmark::DoNotOptimize(pixels);
        s.Driver->UnlockFrameBuffer();
    }
}

void BM_FrameWithLock(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        DrawFrame(s, true);
    // kIsRate divides the iteration count by the elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameWithoutLock(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        DrawFrame(s, false);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Real time is used, so time spent waiting on the driver and the display counts toward each frame.
BENCHMARK(BM_FrameWithLock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWithoutLock)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
