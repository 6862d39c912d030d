#include "worldfixture.h"

#include "engine.h"
#include "fieldobject.h"
#include "gamedbs.h"
#include "platform/random.h"
#include "world.h"

void TileWorldTest::SetUp()
{
    services.Start(dir.Path(), "tile.log");
    root = services.root;
    BKValue = new GameDatabase();
    StartRenderEngine(nullptr, 0, "tile test", STARTUP_NORMAL);
    BKWorld = new BK3DWORLD(120, 120);
    CurrentTileGrid = nullptr;
    BKsrand(1);
}

void TileWorldTest::TearDown()
{
    delete BKWorld;
    BKWorld = nullptr;
    delete BKRender;
    BKRender = nullptr;
    delete BKValue;
    BKValue = nullptr;
    services.Stop();
}
