#include "nativepath.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

TEST(Path, ResolvesEachComponentIgnoringCase)
{
    ScratchDir d;
    d.Write("TrkData/Tiles/Road01.bfl", "x");
    struct Case {
        std::string given, expected;
    } cases[] = {
        {"TRKDATA\\TILES\\road01.BFL", "TrkData/Tiles/Road01.bfl"},
        {"trkdata/tiles/Road01.bfl", "TrkData/Tiles/Road01.bfl"},
        {"trkdata/tiles/new.bfl", "TrkData/Tiles/new.bfl"},  // new file keeps its name
        {"trkdata/NewDir/x.bfl", "TrkData/NewDir/x.bfl"},    // below a missing folder, as given
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(d / c.given), d / c.expected) << c.given;
}

TEST(Path, ExactMatchWinsThenFirstSortedVariant)
{
    ScratchDir d;
    d.Write("b/x", "");
    d.Write("B/x", "");
    EXPECT_EQ(ResolvePath(d / "b"), d / "b");
    EXPECT_EQ(ResolvePath(d / "B"), d / "B");
    d.Write("Ab/x", "");
    d.Write("aB/x", "");
    EXPECT_EQ(ResolvePath(d / "AB"), d / "Ab");  // "Ab" sorts before "aB"
}

TEST(Path, DriveLettersAndListings)
{
    EXPECT_TRUE(HasDriveLetter("C:\\GAME"));
    EXPECT_TRUE(HasDriveLetter("d:/x.dat"));
    EXPECT_FALSE(HasDriveLetter("/home/x"));
    EXPECT_FALSE(HasDriveLetter("a"));
    ScratchDir d;
    d.Write("zeta", "");
    d.Write("Alpha", "");
    d.Write("beta", "");
    EXPECT_EQ(ListDirectory(d.Path()), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
}
