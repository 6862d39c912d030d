/*
 * Gives the page fixture the vegetation page's program and resets shared editor state around each
 * run; Start stores the tile that BeforeStart copies into StartTile, and AfterStop deletes the
 * database.
 */
#include "plantfixture.h"

#include "gamedbs.h"
#include "plantforge.h"
#include "vegeditor.h"
#include "vegsection.h"

GUIPAGEPROGRAM PlantFixture::Program() const
{
    return {PLANTFORGE_LOG, PLANTFORGE_TITLE, PLANTFORGE_PAGE, ProcessVegetationPage, InitVegetationPage};
}

void PlantFixture::BeforeStart()
{
    if (!BKValue)
        BKValue = new GameDatabase();  // the program creates it before the manager
    StartTile = startTile;
    PForgeInfo = PFORGEINFO{};
    TileHead.clear();
}

void PlantFixture::AfterStop()
{
    VegPageManager = nullptr;
    delete BKValue;
    BKValue = nullptr;
}

void PlantFixture::Start(const std::string& tile)
{
    startTile = tile;
    StartPage();
}
