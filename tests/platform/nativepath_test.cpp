#include "filesave.h"
#include "nativepath.h"
#include "scratchdir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Gives a folder an old modification time, so a listing taken afterwards is
// known to be current until the folder changes again. Each call gives another
// time: a new folder may get the inode of one removed before it, and the cache
// knows folders by inode and time.
void AgeFolder(const std::string& folder)
{
    static time_t age = 946684800;  // 2000-01-01
    ++age;
    const timespec times[2] = {{age, 0}, {age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

}  // namespace

TEST(PathCache, ListsAFolderOnceForNamesFoundOrMissing)
{
    ScratchDir d;
    d.Write("Tex/Wall.tga", "");
    d.Write("Tex/floor.tga", "");
    AgeFolder(d / "Tex");
    AgeFolder(d.Path());
    const size_t before = FolderListingCount();
    EXPECT_EQ(ResolvePath(d / "Tex/wall.TGA"), d / "Tex/Wall.tga");
    EXPECT_EQ(FolderListingCount(), before + 1);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(ResolvePath(d / "Tex/WALL.tga"), d / "Tex/Wall.tga");
        EXPECT_EQ(ResolvePath(d / "Tex/floor.tga"), d / "Tex/floor.tga");
        EXPECT_EQ(ResolvePath(d / "tex/Floor.tga"), d / "Tex/floor.tga");  // the parent is listed once too
        EXPECT_EQ(ResolvePath(d / "Tex/none.dds"), d / "Tex/none.dds");
        EXPECT_FALSE(PathExists(d / "Tex/other.dds"));
    }
    EXPECT_EQ(FolderListingCount(), before + 2);  // Tex and the scratch folder
}

// Changes made behind the kit's back show once the folder's time says so:
// either the folder was listed in the same clock tick as the change (a fresh
// listing is not trusted for missing names) or its time moved on.
TEST(PathCache, SeesChangesMadeOutsideTheKit)
{
    struct Case {
        const char* what;
        std::vector<std::string> before;
        std::string change;  // "+name" creates, "-name" deletes
        std::string lookup, expected;
    } cases[] = {
        {"created", {"a.tga"}, "+New.tga", "NEW.TGA", "New.tga"},
        {"deleted", {"a.tga", "Gone.tga"}, "-Gone.tga", "gone.tga", "gone.tga"},
        {"earlier variant", {"aB.tga"}, "+Ab.tga", "AB.TGA", "Ab.tga"},
    };
    for (bool aged : {false, true})
        for (const Case& c : cases) {
            ScratchDir d;
            for (const std::string& name : c.before)
                d.Write("f/" + name, "");
            if (aged)
                AgeFolder(d / "f");
            ResolvePath(d / "f/" + c.lookup);  // lists the folder
            const std::string name = c.change.substr(1);
            if (c.change[0] == '+')
                d.Write("f/" + name, "");
            else
                ASSERT_EQ(unlink((d / "f/" + name).c_str()), 0);
            EXPECT_EQ(ResolvePath(d / "f/" + c.lookup), d / "f/" + c.expected) << c.what << (aged ? ", aged" : "");
        }
}

TEST(PathCache, TheKitsOwnWritesDropTheListing)
{
    ScratchDir d;
    d.Write("f/a.tga", "");
    AgeFolder(d / "f");
    EXPECT_EQ(ResolvePath(d / "f/NEW.TGA"), d / "f/NEW.TGA");
    std::string error;
    ASSERT_TRUE(SaveFileWhole(d / "f/New.tga", std::vector<uint8_t>{1}, error)) << error;
    // The same time as before the write: only the dropped listing shows the file.
    AgeFolder(d / "f");
    EXPECT_EQ(ResolvePath(d / "f/NEW.TGA"), d / "f/New.tga");
}

// Many names of one folder answered from one look at it: what PathExists says,
// whatever their case; a name written afterwards needs a new object.
TEST(PathCache, FolderNamesAnswersAsPathExistsFromOneListing)
{
    ScratchDir d;
    d.Write("Tex/Wall.tga", "");
    d.Write("Tex/wall.tex", "");
    d.Write("Tex/Sub/x.tga", "");
    AgeFolder(d / "Tex");
    const size_t before = FolderListingCount();
    const FolderNames names(d / "Tex");
    struct Case {
        const char* name;
        bool present;
    } cases[] = {{"Wall.tga", true}, {"WALL.TGA", true}, {"wall.tex", true}, {"Sub", true},
                 {"wall_ANI_0.tga", false}, {"wall.dds", false}, {"x.tga", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(names.Contains(c.name), c.present) << c.name;
        EXPECT_EQ(PathExists(d / "Tex/" + c.name), c.present) << c.name;
        EXPECT_EQ(ListedPathExists(d / "Tex/" + c.name), c.present) << c.name;
    }
    EXPECT_EQ(FolderListingCount(), before + 1);
    EXPECT_FALSE(FolderNames(d / "missing").Contains("Wall.tga"));
    EXPECT_FALSE(ListedPathExists(d / "missing/Wall.tga"));

    d.Write("Tex/wall.dds", "");
    EXPECT_TRUE(FolderNames(d / "Tex").Contains("wall.dds"));
}

// The folder itself is found as the resolver finds it: as written when it is
// there so, else ignoring case.
TEST(PathCache, FolderNamesFindsItsFolderInAnyCase)
{
    ScratchDir d;
    d.Write("v/one.tga", "");
    d.Write("V/two.tga", "");
    d.Write("Tex/Sub/x.tga", "");
    struct Case {
        const char* folder;
        const char* name;
        bool present;
    } cases[] = {{"v", "one.tga", true},       {"v", "two.tga", false},     {"V", "two.tga", true},
                 {"V", "one.tga", false},      {"TEX\\SUB", "X.TGA", true}, {"tex/sub/", "x.tga", true},
                 {"Tex/none", "x.tga", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(FolderNames(d / c.folder).Contains(c.name), c.present) << c.folder << " " << c.name;
        EXPECT_EQ(ListedPathExists(d / c.folder + "/" + c.name), c.present) << c.folder << " " << c.name;
    }
}
