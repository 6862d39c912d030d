#include "shapeviewfixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "messagebox.h"
#include "messagepump.h"
#include "nullsound.h"
#include "samplegame.h"
#include "shapeview.h"

void ShapeViewFixture::SetUp()
{
    previousFolder = std::filesystem::current_path().string();
    root = dir.Path() + "/Game";
    program = WriteSampleGame(root);
    ResetQuitMessage();
    SetMessageBoxHandler([](const std::string& text, const std::string& caption) {
        fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    });
}

void ShapeViewFixture::TearDown()
{
    SetMessageBoxHandler(nullptr);
    ResetQuitMessage();
    std::filesystem::current_path(previousFolder);
}

int ShapeViewFixture::Run(const std::string& model, ViewerScriptInput* input, const std::string& second)
{
    std::string exe = program + "/shapeview";
    std::string windowed = second;
    std::string modelArg = model;
    char* argv[] = {exe.data(), modelArg.data(), windowed.data(), nullptr};
    ShapeViewDevices devices;
    devices.Input.reset(input);
    devices.Sound = std::make_unique<NullSoundDevice>();
    return ShapeViewMain(3, argv, std::move(devices));
}

std::string ShapeViewFixture::LogText() const
{
    std::ifstream in(program + "/shapeview.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
