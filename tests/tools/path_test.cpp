/*
 * Tests BrakkonDirectory. It reads the game root from brknpath.ini or from a text given, resolves
 * folder keys such as TRKDATA/TILES to folders on disk whatever their case, opens plain file names
 * in the current key's folder, and ends the program with a logged report when the file, root or
 * folder cannot be used. Each case builds a fresh GameFolder and a new BKDir, and the directory
 * changes are checked through the process's current path. Failures run in death-test children
 * whose logs ReportCapture keeps where the parent can read them.
 */
#include "path.h"

#include "bkfileop.h"
#include "gamefolder.h"
#include "literalpattern.h"
#include "reportcapture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string Cwd() { return std::filesystem::current_path().string(); }

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

TEST(GameDirectory, RootTextOfThePathLine)
{
    // RootFromPathLine takes everything after the first '=' unchanged, leading blanks and case
    // included, and drops at most one trailing backslash. A line without '=' gives an empty root.
    struct Case {
        std::string line, root;
    } cases[] = {
        {"GamePath=c:\\games\\game\\", "c:\\games\\game"},  // kept as written, no upper-casing
        {"x=c:\\games\\game\\\\", "c:\\games\\game\\"},     // only one final backslash goes
        {"no equals sign", ""},
        {"a=/b=c", "/b=c"},  // after the first "="
        {"a= /home/me/Game", " /home/me/Game"},
        {"=/home/me/game/", "/home/me/game/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RootFromPathLine(c.line), c.root) << c.line;
}

TEST(GameDirectory, FolderKeysResolveIgnoringCase)
{
    GameFolder game;
    BKDir = new BrakkonDirectory();
    // Without a text, the root comes from the game folder's brknpath.ini, and the sub directory
    // starts as ROOT.
    EXPECT_EQ(BKDir->GetRootDirectory(), game.Root());
    EXPECT_EQ(BKDir->GetSubDirectory(), "ROOT");
    struct Case {
        std::string key, folder;
    } cases[] = {
        {"TRKDATA/TILES", "TrkData/Tiles"},
        {"TRKDATA/TRACKS/", "TrkData/Tracks"},
        {"TEXTURES/AMBIENCE", "Textures/Ambience"},
        {"LOC/ENG", "Loc/Eng"},
        {"EDITOR", "Editor"},
        {"SOUNDS/MUSIC", "Sounds/Music"},
        {"VIDOUTPUT", "VidOutput"},
        {"INTRFACE", "Intrface"},
        {"PARTICLES", "Particles"},
        {"TRKDATA/DYNAMICS", "TrkData/Dynamics"},
        {"TRKDATA/VEGETAT", "TrkData/Vegetat"},
        {"TRKDATA/TERRAIN", "TrkData/Terrain"},
        {"TRKDATA/CARS", "TrkData/Cars"},
        {"ROOT", ""},
    };
    for (const Case& c : cases) {
        // Each ChangeDir returns 0 and leaves the process in the resolved folder, and ROOT maps to
        // the root itself. The key is kept as written, so the trailing slash of TRKDATA/TRACKS/
        // shows in GetSubDirectory.
        EXPECT_EQ(BKDir->ChangeDir(c.key), 0);
        EXPECT_EQ(Cwd(), c.folder.empty() ? game.Root() : game.Root() + "/" + c.folder) << c.key;
        EXPECT_EQ(BKDir->GetSubDirectory(), c.key);
    }
}

TEST(GameDirectory, PlainNamesOpenInTheKeysFolder)
{
    GameFolder game;
    game.Dir().Write("Game/TrkData/Tiles/Road01.bfl", "tile");
    BKDir = new BrakkonDirectory();
    BKDir->ChangeDir("TRKDATA/TILES");
    // BKfopen returns 0 on success and rewrites name in place with the path found on disk, so the
    // upper-case name turns into the actual Road01.bfl.
    String name = "ROAD01.BFL";
    ASSERT_EQ(BKfopen(name, "r"), 0);
    EXPECT_EQ(name, game.Root() + "/TrkData/Tiles/Road01.bfl");
    BKfclose();
}

TEST(GameDirectory, RootInOtherCaseThanOnDisk)
{
    GameFolder game;
    std::string root = game.Root();
    size_t cut = root.rfind("/Game");
    // The last part of the root is written in another case, with a trailing backslash.
    // GetRootDirectory drops the backslash but keeps the case, and ChangeDir still lands in the
    // folder as it is named on disk.
    std::string written = root.substr(0, cut) + "/gAME\\";
    game.Dir().Write("Game/brknpath.ini", "[Brakkon]\r\nGamePath=" + written + "\r\n");
    BKDir = new BrakkonDirectory();
    EXPECT_EQ(BKDir->GetRootDirectory(), root.substr(0, cut) + "/gAME");
    BKDir->ChangeDir("trkdata/tiles");
    EXPECT_EQ(Cwd(), root + "/TrkData/Tiles");
}

TEST(GameDirectory, RelativeRootsAreTakenAgainstTheStartFolder)
{
    // Relative roots, with either separator, are taken against the folder the program started in.
    // "." gives game.Root(), so that folder is the game root, and every one of these texts names
    // it.
    for (const std::string written : {".", "./", "../Game", "..\\Game\\", "TrkData/.."}) {
        GameFolder game;
        game.Dir().Write("Game/brknpath.ini", "[Brakkon]\r\nGamePath=" + written + "\r\n");
        BKDir = new BrakkonDirectory();
        EXPECT_EQ(BKDir->GetRootDirectory(), game.Root()) << written;
        BKDir->ChangeDir("TRKDATA/TILES");
        BKDir->ChangeDir("EDITOR");  // the second change starts from the root again
        EXPECT_EQ(Cwd(), game.Root() + "/Editor") << written;
        delete BKDir;
        BKDir = nullptr;
    }
}

// A change into the folder of the key changed into last time is skipped only
// while the current directory is still that folder.
TEST(GameDirectory, TheSameKeyAgainFindsItsFolderWhateverHappenedMeanwhile)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*meanwhile)(const std::string& root);
    } cases[] = {
        {"nothing", [](const std::string&) {}},
        {"moved elsewhere", [](const std::string& root) { fs::current_path(root + "/TrkData"); }},
        {"folder replaced",
         [](const std::string& root) {
             fs::rename(root + "/Editor", root + "/Editor.old");
             fs::create_directory(root + "/Editor");
         }},
        {"folder removed and made again",
         [](const std::string& root) {
             fs::remove_all(root + "/Editor");
             fs::create_directory(root + "/Editor");
         }},
    };
    // Each case gets a fresh game and BKDir, so none starts with a key remembered from the one
    // before.
    for (const Case& c : cases) {
        GameFolder game;
        BKDir = new BrakkonDirectory();
        BKDir->ChangeDir("EDITOR");
        c.meanwhile(game.Root());
        // The file is written after the first change and the meanwhile step. Finding it proves the
        // process is now in the folder at that path, not in one that was renamed or removed while
        // current.
        game.Dir().Write("Game/Editor/now.txt", "now");
        BKDir->ChangeDir("EDITOR");
        EXPECT_EQ(Cwd(), game.Root() + "/Editor") << c.what;
        EXPECT_TRUE(std::filesystem::exists("now.txt")) << c.what;
        delete BKDir;
        BKDir = nullptr;
    }
}

TEST(GameDirectory, RootGivenAsText)
{
    GameFolder game;
    // A root given as text is kept exactly as given, trailing slash included.
    BKDir = new BrakkonDirectory(game.Root() + "/");
    EXPECT_EQ(BKDir->GetRootDirectory(), game.Root() + "/");
    BKDir->ChangeDir("EDITOR");
    EXPECT_EQ(Cwd(), game.Root() + "/Editor");
}

TEST(GameDirectory, FailuresEndTheProgram)
{
    struct Case {
        const char* what;
        std::string brknpath;  // "" leaves the file out
        void (*action)();
        std::string expectedInLog;
    } cases[] = {
        {"no brknpath.ini", "", [] { BKDir = new BrakkonDirectory(); },
         "File missing or corrupted!\n\n(file brknpath.ini)\n"},
        {"key without folder", "keep",
         [] {
             BKDir = new BrakkonDirectory();
             BKDir->ChangeDir("TRKDATA/NOSUCH");
         },
         "Demanded sub directory not found in game directory!\nSubDirectory = TRKDATA/NOSUCH\n"},
        {"root in lower case is a sub-folder name", "keep",
         [] {
             BKDir = new BrakkonDirectory();
             // Keys match folders in any case, but "root" in lower case is not the ROOT key: it is
             // looked up as a sub-folder and is not found.
             BKDir->ChangeDir("root");
         },
         "Demanded sub directory not found in game directory!\nSubDirectory = root\n"},
        {"root text missing", "keep", [] { BKDir = new BrakkonDirectory("/no/such/brakkon/folder"); },
         "The game directory could not be found!\nRootDirectory = /no/such/brakkon/folder\n"},
        {"relative root text in a current folder that was removed", "keep",
         [] {
             // The current folder is removed, so its name can no longer be got. The relative root
             // "Game" then cannot be resolved, and the report follows that error's own line.
             std::filesystem::create_directory("gone");
             std::filesystem::current_path("gone");
             std::filesystem::remove("../gone");
             BKDir = new BrakkonDirectory("Game");
         },
         "Couldn't name the current folder: No such file or directory\n\n\n!!! Fatal error !!!\n"
         "The game directory could not be found!\nRootDirectory = Game\n"},
    };
    for (const Case& c : cases) {
        GameFolder game;
        // An empty text removes brknpath.ini, "keep" uses the one GameFolder wrote, and any other
        // text replaces it.
        if (c.brknpath.empty())
            std::filesystem::remove(game.Root() + "/brknpath.ini");
        else if (c.brknpath != "keep")
            game.Dir().Write("Game/brknpath.ini", c.brknpath);
        // The capture is made in the parent so that the child's log lands in the game's scratch
        // folder, where the parent reads it after the exit.
        ReportCapture capture(game.Dir());
        EXPECT_EXIT(
            {
                capture.Arm();
                c.action();
            },
            testing::ExitedWithCode(255), "")
            << c.what;
        EXPECT_NE(capture.Log().find(c.expectedInLog), std::string::npos) << c.what << "\n" << capture.Log();
    }
}

// A brknpath.ini that is there and well formed but gives no folder that can
// be used: the report keeps its text and adds a line that names what the file
// gives and why it cannot be the game folder, in the log and on the terminal
// (the log's lines go to standard error too). "{root}" stands for the game.
TEST(GameDirectory, ARootThatCannotBeUsedIsNamed)
{
    const std::string folder = "'brknpath.ini' names the game folder ";
    const std::string windows = ", a Windows path, which cannot be used here: give the folder as this system names it";
    const std::string none = "'brknpath.ini' names no game folder: its second line gives none after an '='";
    struct Case {
        std::string ini, line;
    } cases[] = {
        {"[Brakkon]\r\nGamePath=/no/such/brakkon/folder\r\n",
         folder + "'/no/such/brakkon/folder', which does not exist"},
        {"[Brakkon]\r\nGamePath=Missing\\Game\\\r\n",
         folder + "'Missing\\Game' ({root}/Missing/Game), which does not exist"},
        {"[Brakkon]\r\nGamePath=game.dbs\r\n", folder + "'game.dbs' ({root}/game.dbs), which is not a folder"},
        {"[Brakkon]\r\nGamePath=C:\\Brakkon\\\r\n", folder + "'C:\\Brakkon'" + windows},
        {"[Brakkon]\r\nGamePath=\r\n", none},
        {"GamePath=/\r\n", none},  // the first line is never the root, and there is no second
    };
    for (const Case& c : cases) {
        GameFolder game;
        game.Dir().Write("Game/brknpath.ini", c.ini);
        // {root} is filled in because relative texts are reported together with the path they
        // resolve to.
        const std::string line = Replaced(c.line, "{root}", game.Root());
        const std::string text = "File missing or corrupted!\n\n(file brknpath.ini)\n" + line + "\n";
        ReportCapture capture(game.Dir());
        EXPECT_EXIT(
            {
                capture.Arm();
                BKDir = new BrakkonDirectory();
            },
            testing::ExitedWithCode(255), LiteralPattern(text))
            << c.ini;
        // The report text must reach standard error in the child, and the log must hold the whole
        // report twice, as the two report blocks.
        EXPECT_EQ(CountOf(capture.Log(), "\n\n!!! Fatal error !!!\n" + text), 2) << c.ini << "\n" << capture.Log();
    }
}
