// plantforge's entry: a game folder whose brknpath.ini cannot be found ends
// the start with the report and the reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "messagebox.h"
#include "plantforge.h"
#include "samplegame.h"
#include "scratchdir.h"

TEST(PlantForgeStart, ABrknpathIniThatLinksToItselfIsNotFound)
{
    // The threadsafe style re-runs the test binary for the death test's child instead of forking
    // the current process as it stands.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchDir dir;
    const std::string root = dir / "Game";
    WriteSampleGame(root);
    std::filesystem::remove(root + "/brknpath.ini");
    // A relative link named after itself points back to itself, so checking the file fails with
    // the looping-links reason in the expected text.
    std::filesystem::create_symlink("brknpath.ini", root + "/brknpath.ini");
    std::string exe = root + "/Tools/Plantforge/plantforge";
    char* argv[] = {exe.data(), nullptr};
    // Writes caption, then text, to stderr, the stream whose output EXPECT_EXIT matches against
    // its pattern.
    SetMessageBoxHandler([](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    });
    EXPECT_EXIT(PlantForgeMain(1, argv), testing::ExitedWithCode(255),
                "Error!\nUnable to locate Brakkon installation directory! Make sure you only load BFL files located "
                "inside of this directory!\nCouldn't check 'brknpath.ini': Too many levels of symbolic links\n\\(this "
                "message was produced in:\nfile guiprogram\\.cpp");
    SetMessageBoxHandler(nullptr);
}
