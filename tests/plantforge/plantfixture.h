#pragma once
// The vegetation editor's page on a fresh sample game (see GUIPageFixture).

#include "guipagefixture.h"

class PlantFixture : public GUIPageFixture {
protected:
    GUIPAGEPROGRAM Program() const override;
    void BeforeStart() override;
    void AfterStop() override;
    void Start(const std::string& tile = "field.bfl");

    std::string startTile = "field.bfl";
};
