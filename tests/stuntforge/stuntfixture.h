#pragma once
// The stunt editor's page on a fresh sample game (see GUIPageFixture): the
// page file of Tools/Stuntforge with the start tile.

#include "guipagefixture.h"

class StuntFixture : public GUIPageFixture {
protected:
    GUIPAGEPROGRAM Program() const override;
    void BeforeStart() override;
    void AfterStop() override;
    // Starts the manager on the editor's page with the start tile.
    void Start(const std::string& tile = "minijump.bfl");

    std::string startTile = "minijump.bfl";
};
