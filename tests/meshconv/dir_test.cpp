// The converter's game directory: the lines of brknpath.ini and a root named
// from the current folder.
#include "fixture3ds.h"
#include "mcdir.h"
#include "mcgame.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kLineLimit = 2047;

// A line holds at most 2047 characters; the rest of a longer one is the next
// line, and nothing beyond that is read. The last case is a file without a
// line end of a TiB (sparse: it takes no room): a reader that went on to its
// end would not be done before the run's alarm ends the run.
TEST(DirTest, BrknpathLinesEndAtTheirLimit)
{
    struct Case {
        const char* what;
        std::string first;  // before the root's key
        std::string after;  // after the root
        uint64_t size;      // the file's size, 0 for the text as it is
        bool found;
    };
    const std::string limit(kLineLimit, 'a');
    const Case cases[] = {
        {"a first line of the limit and its line end", limit + "\r\n", "\r\n", 0, true},
        {"a first line one longer", limit + "a\r\n", "\r\n", 0, false},
        {"no line end in a TiB", limit, "#", uint64_t{1} << 40, true},
    };
    FixtureScene car;
    car.meshes.push_back(BoxMesh("car", {0, 0, 0}, {2, 1, 4}, "", false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConverterGame game;
        ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", car));
        const std::string ini = game.Root() + "/brknpath.ini";
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.first << "Path=" << game.Root() << c.after;
        if (c.size) {
            std::error_code failed;
            fs::resize_file(ini, c.size, failed);
            ASSERT_FALSE(failed) << failed.message();
        }
        ConverterRun r = game.Run({"-in", "car", "-out", "car"});
        if (c.found) {
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            EXPECT_TRUE(fs::exists(game.Editor() + "/car.p3d"));
        } else {
            // The second line is the first line's last "a": no "=", no root.
            EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
            EXPECT_NE(r.out.find("File 'brknpath.ini': The game directory doesn't exist!\n\nDirectory: \n"),
                      std::string::npos)
                << r.out;
        }
    }
}

// A root that is not there is named; one that names no folder, or a Windows
// folder with its drive letter, says so on the line after it.
TEST(DirTest, ARootThatCannotBeUsedIsNamed)
{
    const struct {
        const char* root;  // as brknpath.ini writes it
        std::string lines;
    } cases[] = {
        {"/no/such/brakkon/folder", "Directory: /no/such/brakkon/folder\n"},
        {"C:\\Brakkon\\",
         "Directory: C:\\Brakkon\nA Windows path cannot be used here: give the folder as this system names it\n"},
        {"", "Directory: \n'brknpath.ini' names no game folder: its second line gives none after an '='\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        ConverterGame game;
        std::ofstream(game.Root() + "/brknpath.ini", std::ios::binary | std::ios::trunc)
            << "[Brakkon]\r\nGamePath=" << c.root << "\r\n";
        ConverterRun r = game.Run({"-in", "car", "-out", "car"});
        EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
        const std::string report = "File 'brknpath.ini': The game directory doesn't exist!\n\n" + c.lines;
        const size_t at = r.out.find(report);
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.substr(at + report.size()), "") << "nothing more after the report";
    }
}

// Back into the folder the test began in, whatever happens to the one it left.
class KeepCurrentFolder {
public:
    KeepCurrentFolder() : folder_(fs::current_path()) {}
    ~KeepCurrentFolder() { fs::current_path(folder_); }

private:
    fs::path folder_;
};

TEST(DirTest, ARelativeRootIsNamedFromTheCurrentFolder)
{
    ScratchDir dir;
    KeepCurrentFolder keep;
    String full, reason;
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    EXPECT_TRUE(FullFolderName("game/../Game/", full, reason));
    EXPECT_EQ(full, fs::current_path().string() + "/Game/");
    EXPECT_TRUE(FullFolderName("/games/game", full, reason));
    EXPECT_EQ(full, "/games/game");

    // A current folder that was removed has no name: the reason, no throw.
    const std::string gone = dir / "gone";
    ASSERT_TRUE(fs::create_directory(gone));
    ASSERT_EQ(chdir(gone.c_str()), 0);
    ASSERT_TRUE(fs::remove(gone));
    EXPECT_FALSE(FullFolderName("game", full, reason));
    EXPECT_EQ(reason, "No such file or directory");
}

}  // namespace
