/*
 * Tests the path and file-name helpers: splitting a path at its last separator of either slash
 * kind, changing, removing and adding extensions, tests on names, and the misuses that end in an
 * assertion report.
 */
#include "filename.h"

#include "reportcapture.h"

#include <gtest/gtest.h>

TEST(FileName, Splitting)
{
    struct Case {
        std::string path, name, folder, folderWithoutSeparator;
    } cases[] = {
        {"TEXTURES/car.tga", "car.tga", "TEXTURES/", "TEXTURES"},
        {"car.tga", "car.tga", "", ""},
        {"\\car.tga", "\\car.tga", "", ""},  // a separator at position 0 does not count
        {"a\\b\\c.p3d", "c.p3d", "a\\b\\", "a\\b"},
        {"a/b\\c", "c", "a/b\\", "a/b"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileNameFromPath(c.path), c.name) << c.path;
        EXPECT_EQ(GetPathFromFileName(c.path), c.folder) << c.path;
        EXPECT_EQ(GetPathWithoutSeparator(c.path), c.folderWithoutSeparator) << c.path;
    }
}

TEST(FileName, Extensions)
{
    // ChangeFileExtension replaces the last three characters, so car.jpeg keeps its j and becomes
    // car.jdds; a name that is only a dot and an extension still gets the default extension added.
    struct Case {
        std::string got, expected;
    } cases[] = {
        {ChangeFileExtension("car.tga", "dds"), "car.dds"},
        {ChangeFileExtension("car.jpeg", "dds"), "car.jdds"},
        {RemoveFileExtension("car.tga"), "car"},
        {AddDefaultExtension("car", "p3d"), "car.p3d"},
        {AddDefaultExtension("car.p3d", "p3d"), "car.p3d"},
        {AddDefaultExtension(".p3d", "p3d"), ".p3d.p3d"},
        {GetFileExtension("car.tga"), "tga"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(FileName, TestsOnNames)
{
    EXPECT_TRUE(FileNameEndsWith("a.plain", ".plain"));
    // A name that holds the pattern twice does not count as ending with it.
    EXPECT_FALSE(FileNameEndsWith("a.plain.plain", ".plain"));
    EXPECT_FALSE(FileNameEndsWith("a.plainx", ".plain"));
    EXPECT_TRUE(IsValidFileName("my car"));
    for (const char* bad : {"", "car?.tga", "a\\b", "a/b", "c:", "*", "\"q\"", "<", ">", "a|b"})
        EXPECT_FALSE(IsValidFileName(bad)) << bad;
}

TEST(FileName, MisuseIsAnAssertionFailure)
{
    struct Case {
        void (*misuse)();
        std::string expected;
    } cases[] = {
        {[] { RemoveFileExtension("abcd"); }, "Assertion failed!\nstr.length() > 4\n"},
        {[] { ChangeFileExtension("car.tga", "jpeg"); }, "Assertion failed!\nnewext.length() == 3\n"},
        {[] { FileNameEndsWith("a", ""); }, "Assertion failed!\nszPattern && strlen(szPattern)>0\n"},
        {[] { FileNameEndsWith("a", ".plain"); }, "Assertion failed!\nszFile && strlen(szFile) >= strlen(szPattern)\n"},
    };
    // RemoveFileExtension needs more than four characters, so "abcd" fails; the expected text also
    // serves as the case's description.
    for (const Case& c : cases)
        ExpectFatalReport(c.expected, c.misuse, c.expected);
}
