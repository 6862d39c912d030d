/*
 * Sets up the game services, the engine world and a fixed random seed before each tile world test,
 * and tears them down afterwards.
 */
#include "worldfixture.h"

#include "fieldobject.h"
#include "platform/random.h"

void TileWorldTest::SetUp()
{
    services.Start(dir.Path(), "tile.log");
    root = services.root;
    StartEngineWorld("tile test", 120, true);
    CurrentTileGrid = nullptr;
    BKsrand(1);
}

void TileWorldTest::TearDown()
{
    StopEngineWorld();
    services.Stop();
}
