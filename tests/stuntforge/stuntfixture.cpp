/*
 * Gives the page fixture the stunt page's program; Start records the tile, BeforeStart hands it to
 * StartTile, AfterStop clears StuntGUI.
 */
#include "stuntfixture.h"

#include "stunt.h"

GUIPAGEPROGRAM StuntFixture::Program() const
{
    return {STUNTFORGE_LOG, STUNTFORGE_TITLE, STUNTFORGE_PAGE, ProcessStuntPage, InitStuntPage};
}

void StuntFixture::BeforeStart() { StartTile = startTile; }

void StuntFixture::AfterStop() { StuntGUI = nullptr; }

void StuntFixture::Start(const std::string& tile)
{
    startTile = tile;
    StartPage();
}
