/*
 * Prepares the TileTest game folder and builds tile texts. SetUp writes the sample tree into the
 * scratch folder and creates the global BKDir and BKValue that the readers use; TearDown deletes
 * both and sets them back to null. WriteTile and WriteVeg place files under TrkData/Tiles and
 * TrkData/Vegetat.
 */
#include "tilefixture.h"

#include "gamedbs.h"
#include "path.h"
#include "samplegame.h"

void TileTest::SetUp()
{
    WriteSampleTree(root.Path());
    BKDir = new BrakkonDirectory(root.Path());
    BKValue = new GameDatabase();
}

void TileTest::TearDown()
{
    delete BKValue;
    BKValue = nullptr;
    delete BKDir;
    BKDir = nullptr;
}

void TileTest::WriteTile(const std::string& name, const std::string& text) const
{
    root.Write("TrkData/Tiles/" + name, text);
}

void TileTest::WriteVeg(const std::string& name, const std::string& text) const
{
    root.Write("TrkData/Vegetat/" + name, text);
}

std::string PlainHeader()
{
    return Lines(
        {"Brakkon tile", "Street", "street.p3d", "1 1", "GROUND_FLAT 0", "NONE", "1.5", "0", "0", "0", "default"});
}

std::string TileText(const std::string& header, const std::string& constraints, const std::string& vegetation)
{
    // The constraint words get their own line end; a kept line, the VEGETATION marker line and an
    // empty line then come before the vegetation part.
    return header + constraints + "\r\n" +
           Lines({"kept line", "------------------- VEGETATION -------------------", ""}) + vegetation;
}
