#include "tileviewfixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "messagebox.h"
#include "messagepump.h"
#include "nullsound.h"
#include "samplegame.h"
#include "tileview.h"

void TileViewFixture::SetUp()
{
    previousFolder = std::filesystem::current_path().string();
    root = dir.Path() + "/Game";
    program = WriteSampleGame(root);
    ResetQuitMessage();
    SetClock(&clock);
    SetMessageBoxHandler([](const std::string& text, const std::string& caption) {
        fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    });
}

void TileViewFixture::TearDown()
{
    SetMessageBoxHandler(nullptr);
    SetClock(nullptr);
    ResetQuitMessage();
    std::filesystem::current_path(previousFolder);
}

int TileViewFixture::Run(const std::string& tile, ViewerScriptInput* input, const std::string& second)
{
    std::string exe = program + "/tileview";
    std::string windowed = second;
    std::string tileArg = tile;
    char* argv[] = {exe.data(), tileArg.data(), windowed.data(), nullptr};
    TileViewDevices devices;
    devices.Input.reset(input);
    devices.Sound = std::make_unique<NullSoundDevice>();
    return TileViewerMain(3, argv, std::move(devices));
}

std::string TileViewFixture::LogText() const
{
    std::ifstream in(program + "/tileview.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void TileViewFixture::WriteTile(const std::string& name, const std::string& text) const
{
    std::ofstream(root + "/TrkData/Tiles/" + name, std::ios::binary) << text;
}
