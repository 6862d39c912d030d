#include "tileviewfixture.h"

#include <fstream>

#include "gameservices.h"
#include "messagepump.h"
#include "tileview.h"

void TileViewFixture::SetUp()
{
    ViewerFixture::SetUp();
    SetClock(&clock);
}

void TileViewFixture::TearDown()
{
    SetClock(nullptr);
    ViewerFixture::TearDown();
}

int TileViewFixture::Run(const std::string& tile, ViewerScriptInput* input, const std::string& second)
{
    ResetQuitMessage();  // a close message of an earlier run ends no later one
    const int status = RunViewer(TileViewerMain, tile, input, second);
    ForgetRenderDriverBinding();  // the run's engine is gone: the next run binds again
    return status;
}

void TileViewFixture::WriteTile(const std::string& name, const std::string& text) const
{
    std::ofstream(root + "/TrkData/Tiles/" + name, std::ios::binary) << text;
}
