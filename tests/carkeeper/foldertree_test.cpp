/*
 * Deletes car folder trees on disk with DeleteFolderTree. The tests check that symbolic links are
 * unlinked rather than entered, and that names starting with a dot stay in place.
 */
#include "foldertree.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(DeleteFolderTree, DeletesEverythingBelowButFollowsNoLink)
{
    ScratchDir dir;
    dir.Write("car/carinfo.bca", "x");
    dir.Write("car/textures/body.tga", "x");
    dir.Write("outside/keep.txt", "keep");
    // The link inside the tree points outside it, so following it would delete keep.txt.
    std::filesystem::create_directory_symlink(dir / "outside", dir / "car/textures/linked");
    EXPECT_TRUE(DeleteFolderTree(dir / "car/"));
    EXPECT_FALSE(dir.Exists("car"));
    EXPECT_EQ(dir.Read("outside/keep.txt"), "keep");

    // A link standing for the whole folder goes, its target stays.
    std::filesystem::create_directory_symlink(dir / "outside", dir / "linkedcar");
    // Even with the trailing slash, the link itself is removed and the folder it reaches stays;
    // the return value is not checked here.
    DeleteFolderTree(dir / "linkedcar/");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "linkedcar"));
    EXPECT_EQ(dir.Read("outside/keep.txt"), "keep");
}

TEST(DeleteFolderTree, NamesStartingWithADotAreLeft)
{
    ScratchDir dir;
    dir.Write("car/a.txt", "x");
    dir.Write("car/.svn/entries", "x");
    dir.Write("car/textures/.keep", "x");
    // The folders kept for them are no failure.
    EXPECT_TRUE(DeleteFolderTree(dir / "car/"));
    EXPECT_FALSE(dir.Exists("car/a.txt"));
    EXPECT_TRUE(dir.Exists("car/.svn/entries"));
    EXPECT_TRUE(dir.Exists("car/textures/.keep"));
}
