// A file dialog opens where the modder started the program, unless its initial
// name gives a folder of its own.
#include "dialogstart.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct STARTCASE {
    const char* InitialName;
    const char* Folder;
    const char* Name;
};

TEST(FileDialogStart, OpensInTheCurrentFolderUnlessTheNameGivesOne)
{
    const std::string here = "/home/modder/game/Tools/CarKeeper";
    const std::vector<STARTCASE> cases = {
        {"*.bpk", "/home/modder/game/Tools/CarKeeper", "*.bpk"},
        {"", "/home/modder/game/Tools/CarKeeper", ""},
        {"red_wing.bpk", "/home/modder/game/Tools/CarKeeper", "red_wing.bpk"},
        {"/srv/cars/*.bpk", "/srv/cars", "*.bpk"},
        {"/srv/cars/", "/srv/cars", ""},
        {"/red_wing.bpk", "/", "red_wing.bpk"},
        {"packages/red_wing.bpk", "/home/modder/game/Tools/CarKeeper/packages", "red_wing.bpk"},
    };
    for (const STARTCASE& c : cases) {
        const DialogStart start = FileDialogStart(c.InitialName, here);
        EXPECT_EQ(start.folder, c.Folder) << c.InitialName;
        EXPECT_EQ(start.name, c.Name) << c.InitialName;
    }
}

}  // namespace
