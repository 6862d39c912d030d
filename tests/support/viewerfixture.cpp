#include "viewerfixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "messagebox.h"
#include "messagepump.h"
#include "random.h"
#include "recordlog.h"
#include "samplegame.h"
#include "world.h"

void ViewerFixture::SetUp()
{
    previousFolder = std::filesystem::current_path().string();
    root = dir.Path() + "/Game";
    program = WriteSampleGame(root);
    // The random sequence a program starts with, whatever ran before in this process.
    BKsrand(1);
    // The driver calls of this test's run only, whatever ran before in this process.
    rendrv_record_clear();
    ResetQuitMessage();
    SetMessageBoxHandler([](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    });
}

void ViewerFixture::TearDown()
{
    // The viewers keep their world to the end of the process; the next run of
    // this process builds its own.
    delete BKWorld;
    BKWorld = nullptr;
    SetMessageBoxHandler(nullptr);
    ResetQuitMessage();
    std::filesystem::current_path(previousFolder);
}

std::string ViewerFixture::LogText() const
{
    std::ifstream in(program + "/" + name_ + ".log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ViewerFixture::FullScreenWasSet()
{
    for (size_t i = 0; i < rendrv_record_count(); ++i) {
        unsigned width = 0, height = 0, rate = 0;
        if (std::sscanf(rendrv_record_call(i)->Text, "SetDisplayMode %u %u %u", &width, &height, &rate) == 3 &&
            rate != 0)
            return true;
    }
    return false;
}
