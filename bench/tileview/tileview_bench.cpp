// Frames per second of tileview at 1024 x 768 on the OpenGL driver: the sample
// crossing (2x2 fields) with the street's vegetation, made a checkpoint tile,
// with the AI links switched on, so that the world, the checkpoint area, the
// links with their arrow heads, texts and radius discs, the level-of-detail
// panel, the title and the help line are all drawn. The viewer runs as the
// program does; inside it, once the links are on, each iteration draws and
// presents one whole frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "benchfolder.h"
#include "engine.h"
#include "engineprogram.h"
#include "messagepump.h"
#include "nullsound.h"
#include "samplegame.h"
#include "scriptedinput.h"
#include "tileview.h"

namespace {

constexpr float WIDTH = 1024, HEIGHT = 768;

const char* const CROSSGATE_BFL = "Brakkon tile object\r\nCrossing with a gate\r\ncrossing.p3d\r\n2 2\r\n"
                                  "GROUND_FLAT 0\r\nNONE\r\n0.0\r\n0\r\n1\r\n-15.0 0.0 15.0 10.0\r\n0\r\n25.0\r\n"
                                  "stop\r\n\r\n------------------- VEGETATION -------------------\r\n\r\n"
                                  "SAME_VEGETATION_AS\r\nstreet.bfl\r\n";

benchmark::State* Running = nullptr;

// Switches the links on at the second read; at the fourth runs the measured
// frames inside the viewer, then ends it.
class BenchInput : public ScriptedInputDevice {
public:
    bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) override
    {
        ++Reads;
        if (Reads == 2)
            PressKey("N");
        if (Reads == 3)
            ReleaseAllKeys();
        if (Reads == 4) {
            BKRender->SetVideoMode(WIDTH, HEIGHT, 32, 0);
            BKRender->ApplyVideoMode();
            for (auto _ : *Running)
                DrawWorldFrame(DrawTileViewOverlays);
            Running->counters["fps"] =
                benchmark::Counter(static_cast<double>(Running->iterations()), benchmark::Counter::kIsRate);
            Running->SetLabel(std::to_string(static_cast<int>(BKRender->CurrVMode->Width)) + "x" +
                              std::to_string(static_cast<int>(BKRender->CurrVMode->Height)));
            PostQuitMessage(0);
        }
        return ScriptedInputDevice::ReadKeyboard(keys);
    }
    int Reads = 0;
};

void BM_TileViewFrame(benchmark::State& state)
{
    const std::string root = BenchFolder("tileview-bench") + "/Game";
    const std::string program = WriteSampleGame(root);
    const std::string tiles = root + "/TrkData/Tiles/";
    std::ofstream(tiles + "crossgate.bfl", std::ios::binary) << CROSSGATE_BFL;
    std::filesystem::copy_file(tiles + "crossing.bai", tiles + "crossgate.bai");

    std::string exe = program + "/tileview", tile = "crossgate.bfl", windowed = "-windowed";
    char* argv[] = {exe.data(), tile.data(), windowed.data(), nullptr};
    TileViewDevices devices;
    devices.Input = std::make_unique<BenchInput>();
    devices.Sound = std::make_unique<NullSoundDevice>();
    Running = &state;
    ResetQuitMessage();
    const std::string folder = std::filesystem::current_path().string();
    TileViewerMain(3, argv, std::move(devices));
    std::filesystem::current_path(folder);
}

}  // namespace

BENCHMARK(BM_TileViewFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

int main(int argc, char** argv)
{
    setenv("BRAKKON_RENDER_DRIVER", GL_DRIVER, 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
